#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "data/FaceMetadata.h"
#include "data/FaceSpec.h"
#include "kit/Matrix.h"
#include "kit/Point.h"

namespace kit {
class BitmapData;
}

namespace face {

struct FaceMadePart;

// A face composed from a recipe: the shoulders of one drawn face, the head
// of another put on them chin to chin, and the eyes and nose-mouth of two
// more pasted into the head at its own anchors, each part stretched to fit
// (see Piece for the sheets). A face is made either for the booth window
// (face colours, recoloured by the recipe's palette, with its metadata and
// the person's height) or for documents (the two document colours on an
// opaque background, nothing else). The parts made from the sheets are
// kept and shared by the faces that use them, so composing costs a few
// drawings; callers still keep the faces they make. A face never changes
// once made. Its pictures are drawn when first asked for: a face that is
// never shown (an entrant judged without a window) only measures its
// height, from the rows above the eyes where it can.
class Face {
 public:
  static constexpr double kHeightMetersMin = 1.0;
  static constexpr double kHeightMetersPerPixel = 0.009090909090909092;
  static constexpr int32_t kPalPhotoFront = 7;
  static constexpr int32_t kPalPhotoBack = 8;
  // The head's outline colour (Piece::kFaceColor0) without alpha; its
  // topmost pixel gives the height.
  static constexpr uint32_t kHeadColor = 0x5A4440;
  // Row 0 holds the source colours at x = 0, 10, 20, 30 and 40 (the three
  // face colours and the two clothes colours) and, in an image 60 or more
  // wide, the shaded skin at x = 50; palette p holds their replacements at
  // the same x in row 10 p.
  static constexpr const char* kPalettePath = "assets/FacePalette.png";

  // Composes the face. Throws the asset pack's error for a part index
  // without a sheet, the marker check's error for a sheet that cannot be
  // composed, and (not for documents) the faces file's error for a part it
  // does not describe.
  Face(const Spec& spec, bool forDoc);

  // heightInPixels x kHeightMetersPerPixel + kHeightMetersMin.
  double get_heightInMeters() const;
  // A new photo for a document, 80 x 96 times the scale (rounded): the
  // picture's bottom centre drawn 3 to 6 photo pixels (drawn anew on every
  // call) below the photo's bottom centre on opaque black, mirrored when
  // flip is set. With recolor, the two document colours become color0 and
  // color1, opaque (an absent colour gives opaque black).
  std::shared_ptr<kit::BitmapData> getDocBitmapData(double scale, bool flip, bool recolor,
                                                    std::optional<uint32_t> color0 = std::nullopt,
                                                    std::optional<uint32_t> color1 = std::nullopt) const;
  // A new 50 x 50 head photo for the scanner at about half size, chin at
  // (25, 42): from the front with kPalPhotoFront, or mirrored as from
  // behind (backOfHead) with kPalPhotoBack.
  std::shared_ptr<kit::BitmapData> getPhotoHeadBitmapData(bool front) const;
  // The head seen from behind, made from the head drawn in the face
  // colours seen from the front: rows with hair (or a hat) on both sides of
  // the face, and every row down to noseY when the top of the head is
  // hair, are covered by the hair each column has at the top; below, what
  // the face showed inside its outline becomes skin (the nape). A new
  // picture.
  static std::shared_ptr<kit::BitmapData> backOfHead(const kit::BitmapData& head, double noseY);
  // Recolours in place: every pixel equal to one of the palette image's
  // source colours (five, or six in an image 60 or more wide) becomes that
  // colour's replacement in the palette's row (each pixel once). A row
  // outside the image replaces with transparent.
  // The palette image is decoded once and kept while the same language
  // pack is in use.
  static void replaceColors(kit::BitmapData& bitmap, int32_t palette);
  // Forgets the decoded palette image, the face sheets and the parts made
  // from them.
  static void reset();
  // How many parts have been made since the start (or the last reset), and
  // the bytes the kept parts hold (their pixels and the renderer's summary
  // of their rows), at most kPartBytesKept: what tests and benchmarks
  // measure the kept parts by.
  static constexpr size_t kPartBytesKept = size_t{3} << 20;
  static uint64_t partsMade();
  static size_t partBytesKept();

  // The head and shoulders, recoloured by the recipe's palette; composed
  // when first asked for.
  const std::shared_ptr<kit::BitmapData>& get_bitmapData() const;
  // Whether the picture has been composed (it never is for a face that
  // nothing shows).
  bool get_isDrawn() const { return bitmapData_ != nullptr; }
  // The head alone in the drawn colours, transparent elsewhere; composed
  // when first asked for (the scanner photos), from the head kept for it.
  const std::shared_ptr<kit::BitmapData>& get_headOnlyBitmapData() const;
  // Where the chin lies in both pictures, and the row of the head's nose.
  kit::Point headOnlyChinPos;
  double headOnlyNoseY = 0;
  Spec spec;
  // From the bottom edge to the head's topmost outline pixel, less the
  // hair; 0 for a document face.
  int32_t heightInPixels = 0;
  // The four parts' data combined; absent for a document face.
  std::optional<Metadata> meta;

 private:
  // The height in pixels as the composed picture shows it.
  int32_t measureHeight() const;
  // The head and shoulders in the drawn colours, the head with its eyes
  // and nose-mouth (kept for the head-only picture).
  std::shared_ptr<kit::BitmapData> composeUnrecoloured() const;

  bool forDoc_ = false;
  // The four parts and where each goes: the eyes and the nose-mouth on the
  // head, the shoulders and the head on the face.
  std::shared_ptr<const FaceMadePart> shoulders_, head_, eyes_, noseMouth_;
  kit::Matrix eyesAt_, noseMouthAt_, shouldersAt_, headAt_;
  // The head with its eyes and nose-mouth and where its pixels lie, made
  // with the face's picture; the box the shoulders and head reached.
  mutable std::shared_ptr<const kit::BitmapData> headPicture_;
  mutable int32_t headDrawn_[4] = {0, 0, 0, 0};
  mutable int32_t composedReach_[4] = {0, 0, 0, 0};
  mutable std::shared_ptr<kit::BitmapData> bitmapData_;
  mutable std::shared_ptr<kit::BitmapData> headOnlyBitmapData_;
};

}  // namespace face
