#include "kit/Zip.h"

#include <zip.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "kit/Digest.h"

namespace kit {

namespace {

std::runtime_error readFailure(const std::string& source, const std::string& reason) {
  return std::runtime_error("Could not read the zip archive " + source + ": " + reason);
}

std::runtime_error writeFailure(const std::string& reason) {
  return std::runtime_error("Could not write the zip archive: " + reason);
}

// Owns an open archive: discards it (writes nothing) unless it was closed.
struct Archive {
  zip_t* za = nullptr;
  explicit Archive(zip_t* z) : za(z) {}
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;
  ~Archive() {
    if (za) zip_discard(za);
  }
};

struct EntryFile {
  zip_file_t* file = nullptr;
  explicit EntryFile(zip_file_t* f) : file(f) {}
  EntryFile(const EntryFile&) = delete;
  EntryFile& operator=(const EntryFile&) = delete;
  ~EntryFile() {
    if (file) zip_fclose(file);
  }
};

struct Source {
  zip_source_t* src = nullptr;
  explicit Source(zip_source_t* s) : src(s) {}
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  ~Source() {
    if (src) zip_source_free(src);
  }
};

}  // namespace

std::vector<ZipEntry> Zip::read(std::span<const uint8_t> archive, const std::string& source) {
  // An empty file is no archive (libzip would take it for an empty one).
  if (archive.empty()) throw readFailure(source, "Not a zip archive");
  zip_error_t error;
  zip_error_init(&error);
  // libzip reads the caller's bytes in place and never frees them.
  zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  if (!src) {
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw readFailure(source, reason);
  }
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!za) {
    zip_source_free(src);
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw readFailure(source, reason);
  }
  zip_error_fini(&error);
  Archive owned(za);

  const zip_int64_t count = zip_get_num_entries(za, 0);
  std::vector<ZipEntry> entries;
  size_t storedTotal = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, index, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
      throw readFailure(source, "entry " + std::to_string(i) + ": " + zip_strerror(za));
    }
    ZipEntry entry;
    entry.name = st.name;
    const std::string what = "entry " + entry.name + ": ";
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
      throw readFailure(source, what + "encrypted entries are not supported");
    }
    entry.compressed = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method != ZIP_CM_STORE;
    entry.crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
    entry.mtime = (st.valid & ZIP_STAT_MTIME) ? static_cast<int64_t>(st.mtime) : 0;
    if (!entry.compressed) {
      // A stored entry lies inside the archive, so a larger size is damage
      // (and never a reason to allocate that much). Entries that share their
      // bytes would let a small archive unpack to a huge amount of memory, so
      // the stored sizes together must fit too.
      if (!(st.valid & ZIP_STAT_SIZE) || st.size > archive.size() - storedTotal) {
        throw readFailure(source, what + "its size runs past the end of the archive");
      }
      storedTotal += static_cast<size_t>(st.size);
      entry.data.resize(static_cast<size_t>(st.size));
      EntryFile file(zip_fopen_index(za, index, 0));
      if (!file.file) throw readFailure(source, what + zip_strerror(za));
      size_t done = 0;
      while (done < entry.data.size()) {
        const zip_int64_t n = zip_fread(file.file, entry.data.data() + done, entry.data.size() - done);
        if (n < 0) throw readFailure(source, what + zip_file_strerror(file.file));
        if (n == 0) throw readFailure(source, what + "the data ends early");
        done += static_cast<size_t>(n);
      }
      if (Digest::crc32(entry.data) != entry.crc) {
        throw readFailure(source, what + "the data does not match its CRC-32");
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<uint8_t> Zip::write(const std::vector<ZipEntry>& entries) {
  // libzip deletes an archive that ends up without entries; an empty
  // archive is its end-of-central-directory record alone.
  if (entries.empty()) {
    std::vector<uint8_t> empty(22, 0);
    empty[0] = 'P';
    empty[1] = 'K';
    empty[2] = 5;
    empty[3] = 6;
    return empty;
  }
  zip_error_t error;
  zip_error_init(&error);
  Source out(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!out.src) {
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw writeFailure(reason);
  }
  zip_t* za = zip_open_from_source(out.src, ZIP_TRUNCATE, &error);
  if (!za) {
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw writeFailure(reason);
  }
  zip_error_fini(&error);
  // The archive frees its source when closed; keep ours to read the result.
  zip_source_keep(out.src);
  Archive archive(za);

  for (const ZipEntry& entry : entries) {
    const std::string what = "entry " + entry.name + ": ";
    // The entries' bytes stay alive (and unchanged) until zip_close.
    zip_source_t* data = zip_source_buffer(za, entry.data.data(), entry.data.size(), 0);
    if (!data) throw writeFailure(what + zip_strerror(za));
    const zip_int64_t index = zip_file_add(za, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(data);
      throw writeFailure(what + zip_strerror(za));
    }
    const auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(za, i, ZIP_CM_STORE, 0) != 0 ||
        zip_file_set_mtime(za, i, static_cast<time_t>(entry.mtime), 0) != 0) {
      throw writeFailure(what + zip_strerror(za));
    }
  }
  if (zip_close(za) != 0) throw writeFailure(zip_strerror(za));
  archive.za = nullptr;

  if (zip_source_open(out.src) != 0) throw writeFailure(zip_error_strerror(zip_source_error(out.src)));
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  for (;;) {
    const zip_int64_t n = zip_source_read(out.src, buf, sizeof buf);
    if (n < 0) {
      const std::string reason = zip_error_strerror(zip_source_error(out.src));
      zip_source_close(out.src);
      throw writeFailure(reason);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  zip_source_close(out.src);
  return bytes;
}

}  // namespace kit
