/*
 * Keeps one bitmap child per frame piece and lays them out again whenever the size changes. The
 * constructor creates the children first, then calls set_frameSize, which takes positions and
 * sizes from the shared FrameBitmapData.
 */
#include "ui/FrameSprite.h"

#include "kit/BitmapData.h"
#include "ui/FrameBitmapData.h"

namespace ui {

FrameSprite::FrameSprite(std::shared_ptr<const FrameBitmapData> source) : frameBitmapData(std::move(source)) {
  for (size_t i = 0; i < pieceBitmaps.size(); ++i) {
    // Null pieces get a child too, so child and piece indices stay equal.
    pieceBitmaps[i] = std::make_shared<kit::Bitmap>(frameBitmapData->pieceBitmapDatas[i]);
    addChild(pieceBitmaps[i]);
  }
  set_frameSize(frameBitmapData->fullSize);
}

const kit::Point& FrameSprite::set_frameSize(const kit::Point& size) {
  frameSize_ = frameBitmapData->getMinimumSize(size);
  const FrameBitmapData::PieceRects rects = frameBitmapData->getPieceRects(frameSize_);
  for (size_t i = 0; i < pieceBitmaps.size(); ++i) {
    kit::Bitmap& bitmap = *pieceBitmaps[i];
    const auto& piece = frameBitmapData->pieceBitmapDatas[i];
    bitmap.set_x(rects[i].x);
    bitmap.set_y(rects[i].y);
    if (!piece) continue;
    // The scale is set from the piece's own width, not multiplied onto the previous scale, so
    // repeated resizing does not accumulate.
    bitmap.set_scaleX(rects[i].width / piece->get_width());
    bitmap.set_scaleY(rects[i].height / piece->get_height());
  }
  return frameSize_;
}

}  // namespace ui
