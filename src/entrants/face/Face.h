#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "entrants/face/Metadata.h"
#include "entrants/face/Spec.h"
#include "kit/Matrix.h"
#include "kit/Point.h"

namespace kit {
class BitmapData;
}

namespace face {

// A face composed from a recipe: the shoulders of one drawn face, the head
// of another put on them chin to chin, and the eyes and nose-mouth of two
// more pasted into the head at its own anchors, each part stretched to fit
// (see Piece for the sheets). A face is made either for the booth window
// (face colours, recoloured by the recipe's palette, with its metadata and
// the person's height) or for documents (the two document colours on an
// opaque background, nothing else). The parts made from the sheets are
// kept and shared by the faces that use them, so composing costs a few
// drawings; callers still keep the faces they make. A face never changes
// once made.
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

  // The head and shoulders, recoloured by the recipe's palette.
  std::shared_ptr<kit::BitmapData> bitmapData;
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
  // The head with its eyes and nose-mouth, where its pixels lie, and where
  // it goes, until the head-only picture is made from them.
  std::shared_ptr<const kit::BitmapData> headPicture_;
  int32_t headDrawn_[4] = {0, 0, 0, 0};
  kit::Matrix headAt_;
  mutable std::shared_ptr<kit::BitmapData> headOnlyBitmapData_;
};

}  // namespace face
