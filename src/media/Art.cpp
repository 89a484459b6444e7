/*
 * Reads the enciphered asset pack into an in-memory map of texts and byte blobs, answers lookups
 * from it, and writes packs in the same layout. The loading routes all end in loadPlain, which
 * checks the deciphered bytes and swaps the new items in only after the last one has passed. A
 * picture request goes through up to three sources in order: copies decoded ahead, the
 * language-pack hook, then the pack's own bytes. Items, hooks, kept copies and listener share one
 * static state, so a load must come before any lookup that is to be answered from the pack.
 */
#include "media/Art.h"

#include <limits>
#include <stdexcept>

#include "BuildKeys.h"
#include "core/StringUtil.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/SerialRegistry.h"
#include "kit/SerialValue.h"
#include "kit/Serializer.h"
#include "kit/Unserializer.h"
#include "media/TEA.h"

using kit::SerialValue;

namespace {

// Everything that changes at run time sits in this one struct, so reset can clear it all by
// assigning a fresh one. A name in decodedAhead always has at least one copy, because an emptied
// list is erased; the readers call back() on the strength of that.
struct ArtState {
  Art::Items items;
  Art::ImageHook hook;
  Art::SizeHook sizeHook;
  // A screen may ask for a picture more than once: one copy for each ask.
  std::map<std::string, std::vector<std::shared_ptr<kit::BitmapData>>> decodedAhead;
  // Runs before the decoding, so it also hears of a picture whose decoding then fails. A copy
  // taken from decodedAhead does not trigger it.
  std::function<void(const std::string&)> decodeListener;
};

// The state is built on the first call, so code that runs during static initialisation can use it
// too.
ArtState& artState() {
  static ArtState s;
  return s;
}

// The reference points into the map and holds only until the items are replaced by a load or a
// reset.
const ArtItem& find(const std::string& name) {
  const auto it = artState().items.find(name);
  if (it == artState().items.end()) throw std::runtime_error("Art item not found: " + name);
  return it->second;
}

// The pack file of an assets folder, with or without its trailing "/".
std::string packPath(const std::string& assetsDir) {
  // "assets" and "assets/" both give "assets/Art.dat"; an empty folder stays relative and gives
  // "Art.dat".
  std::string path = assetsDir;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + "Art.dat";
}

// Returns the error rather than throwing it, so that each caller's own throw shows where the
// control flow ends.
std::runtime_error damaged(const std::string& source, const std::string& reason) {
  return std::runtime_error("Could not read the asset pack " + source + ": " + reason);
}

// The value under `key` in an index entry; a later key of the same name wins,
// as it would when the entry is read into an object.
const SerialValue* lastField(const SerialValue::Fields& fields, std::string_view key) {
  // Runs through all the fields instead of stopping at the first match, which is what lets the
  // later key win. The result is null when the key is absent, and otherwise points into the
  // caller's fields.
  const SerialValue* found = nullptr;
  for (const auto& [name, value] : fields) {
    if (name == key) found = &value;
  }
  return found;
}

}  // namespace

// The pack records no kind for an item, so the reader decides from the name alone: "a.png" is kept
// as bytes, "a.PNG" as text.
bool Art::isByteItem(std::string_view name) { return name.ends_with(".png") || name.ends_with(".zip"); }

void Art::load(const std::string& assetsDir) { loadDeciphered(readDeciphered(assetsDir), assetsDir); }

std::vector<uint8_t> Art::readDeciphered(const std::string& assetsDir) {
  // The file's own buffer is deciphered where it is: a pack of megabytes is
  // not copied once more.
  std::vector<uint8_t> bytes = kit::Files::readBytes(packPath(assetsDir));
  TEA::decryptInPlace(bytes, buildkeys::kArtKey);
  return bytes;
}

void Art::loadDeciphered(const std::vector<uint8_t>& plain, const std::string& assetsDir) {
  loadPlain(plain, packPath(assetsDir));
}

void Art::loadBytes(std::span<const uint8_t> fileBytes, const std::string& source) {
  loadBytes(fileBytes, source, buildkeys::kArtKey);
}

// The input is a read-only span, so deciphering yields a separate buffer here, unlike in
// readDeciphered.
void Art::loadBytes(std::span<const uint8_t> fileBytes, const std::string& source, std::string_view keyText) {
  loadPlain(TEA::decryptData(fileBytes, keyText), source);
}

void Art::loadPlain(const std::vector<uint8_t>& plain, const std::string& source) {
  if (plain.size() < 2) throw damaged(source, "the pack is too short to hold an index");
  // Low byte first: 0x2C, 0x01 reads as 300. A high byte of 0x80 or more turns the signed value
  // negative, which the next check refuses.
  const auto length = static_cast<int16_t>(static_cast<uint16_t>(plain[0] | plain[1] << 8));
  // A wrong key or a damaged file shows here first, as a length that does
  // not fit.
  if (length < 0 || static_cast<size_t>(length) > plain.size() - 2) {
    throw damaged(source, "the index length " + std::to_string(length) + " does not fit the data");
  }
  // A view into plain, not a copy; plain outlives it for the whole function.
  const std::string_view indexText(reinterpret_cast<const char*>(plain.data()) + 2,
                                   static_cast<size_t>(length));
  SerialValue index;
  try {
    // The index holds plain values only: no class or enumeration is known.
    index = kit::Unserializer::run(indexText, kit::SerialRegistry());
  } catch (const std::runtime_error& e) {
    throw damaged(source, std::string("the index is damaged: ") + e.what());
  }
  if (index.kind() != SerialValue::Kind::Array) throw damaged(source, "the index is not an array");

  Items items;
  // Items start right after the index: with a length of 40 the first begins at 42, and if it is 10
  // bytes long the next begins at 52.
  size_t pos = 2 + static_cast<size_t>(length);
  const std::vector<SerialValue>& entries = index.asArray();
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string which = "index entry " + std::to_string(i);
    if (entries[i].kind() != SerialValue::Kind::Object) {
      throw damaged(source, which + " is " + entries[i].describe() + ", not an object");
    }
    const SerialValue::Fields& fields = entries[i].asObject();
    const SerialValue* name = lastField(fields, "name");
    const SerialValue* size = lastField(fields, "size");
    if (!name || name->kind() != SerialValue::Kind::String) throw damaged(source, which + " has no name");
    if (!size || size->kind() != SerialValue::Kind::Int) {
      throw damaged(source, which + " (" + name->asString() + ") has no size");
    }
    const std::string& itemName = name->asString();
    const int32_t n = size->asInt();
    // An item cut short by the end of the data is damage, not zero bytes.
    if (n < 0 || static_cast<size_t>(n) > plain.size() - pos) {
      throw damaged(source, "Art item " + itemName + " (" + std::to_string(n) +
                                " bytes) runs past the end of the data");
    }
    const auto first = plain.begin() + static_cast<std::ptrdiff_t>(pos);
    const auto last = first + n;
    pos += static_cast<size_t>(n);
    ArtItem item = isByteItem(itemName) ? ArtItem(std::nullopt, std::vector<uint8_t>(first, last))
                                        : ArtItem(std::string(first, last), std::nullopt);
    // A repeated name replaces the earlier item, yet pos has moved past both, so the items after
    // them still line up.
    items.insert_or_assign(itemName, std::move(item));
  }
  // Reached only when every entry was sound; any throw above leaves the previous items in place.
  artState().items = std::move(items);
  // Entrants' names are upper-cased through the pack's case map.
  StringUtil::setTextSource([](const std::string& path) { return Art::getText(path); });
}

std::shared_ptr<kit::BitmapData> Art::getBitmapData(const std::string& name, bool allowPack) {
  if (allowPack) {
    auto& ahead = artState().decodedAhead;
    if (const auto found = ahead.find(name); found != ahead.end()) {
      // Takes the newest copy and removes it, so two callers never receive the same bitmap from
      // here.
      std::shared_ptr<kit::BitmapData> picture = std::move(found->second.back());
      found->second.pop_back();
      if (found->second.empty()) ahead.erase(found);
      return picture;
    }
    if (artState().decodeListener) artState().decodeListener(name);
  }
  if (allowPack && artState().hook) {
    // The hook may call back here with allowPack false.
    const ImageHook hook = artState().hook;
    // Called through a local copy, so the function stays alive even if the stored hook is replaced
    // during the call. A null result falls through to the asset pack.
    std::shared_ptr<kit::BitmapData> fromPack = hook(name);
    if (fromPack) return fromPack;
  }
  const ArtItem& item = find(name);
  if (!item.imageOrZipBytes) throw std::runtime_error("Art item is not an image: " + name);
  return kit::BitmapData::fromBytes(*item.imageOrZipBytes, name);
}

kit::PictureSize Art::getPictureSize(const std::string& name, bool allowPack) {
  if (allowPack) {
    const auto& ahead = artState().decodedAhead;
    if (const auto found = ahead.find(name); found != ahead.end()) {
      // Looks at the copy getBitmapData would hand out next, but leaves it in place.
      const kit::BitmapData& picture = *found->second.back();
      return {picture.get_width(), picture.get_height()};
    }
    // When a size hook is installed and gives nothing, the asset pack answers next; the picture
    // hook is not tried.
    if (artState().sizeHook) {
      const SizeHook hook = artState().sizeHook;
      if (const std::optional<kit::PictureSize> fromPack = hook(name)) return *fromPack;
    } else if (artState().hook) {
      // A picture hook that tells no sizes gives its pictures whole.
      const ImageHook hook = artState().hook;
      if (const std::shared_ptr<kit::BitmapData> fromPack = hook(name))
        return {fromPack->get_width(), fromPack->get_height()};
    }
  }
  const ArtItem& item = find(name);
  if (!item.imageOrZipBytes) throw std::runtime_error("Art item is not an image: " + name);
  return kit::BitmapData::pngSize(*item.imageOrZipBytes, name);
}

const std::string& Art::getText(const std::string& name) {
  const ArtItem& item = find(name);
  if (!item.text) throw std::runtime_error("Art item is not text: " + name);
  return *item.text;
}

const std::vector<uint8_t>& Art::getZipBytes(const std::string& name) {
  const ArtItem& item = find(name);
  if (!item.imageOrZipBytes) throw std::runtime_error("Art item is not a zip: " + name);
  return *item.imageOrZipBytes;
}

// The map's std::less<> comparator allows the search by string_view without building a string.
bool Art::has(std::string_view name) { return artState().items.find(name) != artState().items.end(); }

const Art::Items& Art::getItems() { return artState().items; }

// Both hooks are replaced together: passing only a picture hook also clears an earlier size hook,
// so sizes and pictures cannot come from different installations.
void Art::setLanguagePackHook(ImageHook hook, SizeHook sizeHook) {
  artState().hook = std::move(hook);
  artState().sizeHook = std::move(sizeHook);
}

void Art::reset() { artState() = ArtState(); }

void Art::decodeAhead(const std::string& name) {
  // Decoded as getBitmapData would (a language pack's picture first),
  // without telling the listener, and not taken from the copies already
  // decoded ahead.
  auto listener = std::move(artState().decodeListener);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly to
  // keep getBitmapData silent.
  artState().decodeListener = nullptr;
  std::vector<std::shared_ptr<kit::BitmapData>> held;
  if (const auto found = artState().decodedAhead.find(name); found != artState().decodedAhead.end()) {
    held = std::move(found->second);
    artState().decodedAhead.erase(found);
  }
  std::shared_ptr<kit::BitmapData> picture;
  try {
    picture = getBitmapData(name);
  } catch (...) {
    artState().decodeListener = std::move(listener);
    // Puts the earlier copies back after a failure, but never an empty list, on which back() would
    // be undefined.
    if (!held.empty()) artState().decodedAhead[name] = std::move(held);
    throw;
  }
  artState().decodeListener = std::move(listener);
  // The new picture goes behind the held ones: with A kept and B just decoded, the next ask gets B
  // and the one after it A.
  held.push_back(std::move(picture));
  artState().decodedAhead[name] = std::move(held);
}

std::vector<std::string> Art::forgetDecodedAhead() {
  std::vector<std::string> names;
  for (const auto& [name, pictures] : artState().decodedAhead)
    names.insert(names.end(), pictures.size(), name);
  artState().decodedAhead.clear();
  return names;
}

void Art::setDecodeListener(std::function<void(const std::string& name)> listener) {
  artState().decodeListener = std::move(listener);
}

std::vector<uint8_t> Art::pack(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& items) {
  return pack(items, buildkeys::kArtKey);
}

std::vector<uint8_t> Art::pack(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& items,
                               std::string_view keyText) {
  std::vector<SerialValue> entries;
  size_t total = 0;
  for (const auto& [name, bytes] : items) {
    // Checked before the cast below, since the index holds sizes as signed 32-bit numbers.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
      throw std::runtime_error("Asset " + name + " is too large for the asset pack");
    }
    entries.push_back(
        SerialValue::object({{"name", SerialValue::text(name)},
                             {"size", SerialValue::integer(static_cast<int32_t>(bytes.size()))}}));
    total += bytes.size();
  }
  const std::string index = kit::Serializer::run(SerialValue::array(std::move(entries)));
  // The limit keeps the top bit of the length field clear, so loadPlain reads it back as
  // non-negative.
  if (index.size() > static_cast<size_t>(kMaxIndexLength)) {
    throw std::runtime_error("The asset pack index would be " + std::to_string(index.size()) +
                             " bytes long, but its length field holds at most " +
                             std::to_string(kMaxIndexLength) + ": use fewer or shorter asset names");
  }
  std::vector<uint8_t> plain;
  plain.reserve(2 + index.size() + total);
  // Written low byte first, as loadPlain reads it: 300 becomes 0x2C, 0x01.
  plain.push_back(static_cast<uint8_t>(index.size() & 0xFF));
  plain.push_back(static_cast<uint8_t>(index.size() >> 8));
  plain.insert(plain.end(), index.begin(), index.end());
  // The bytes must follow in the order of the index entries, because the reader finds each item
  // only by adding up the sizes before it.
  for (const auto& item : items) plain.insert(plain.end(), item.second.begin(), item.second.end());
  return TEA::encryptData(plain, keyText);
}
