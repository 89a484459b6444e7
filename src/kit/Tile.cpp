// Tile and TileContainer.
#include "kit/Tile.h"

#include <algorithm>

#include "kit/TileContainer.h"

namespace kit {

Tile::Tile(int32_t id, double x, double y, double scaleX, double scaleY, double rotation, double originX,
           double originY)
    : id_(id), originX_(originX), originY_(originY) {
  orientation_.scaleX = scaleX;
  orientation_.scaleY = scaleY;
  matrix_.tx = x;
  matrix_.ty = y;
  set_rotation(rotation);
}

Tile::Tile(bool container) : container_(container) {}

Tile::~Tile() = default;

// Moving by the negated origin first makes the origin land on (x, y). With origin (8, 8) and an
// unscaled tile at (100, 50), point (8, 8) maps to (100, 50) and the corner (0, 0) to (92, 42).
Matrix Tile::getFullMatrix() const {
  Matrix m(1, 0, 0, 1, -originX_, -originY_);
  m.concat(matrix_);
  return m;
}

// Tiles may outlive the container through other shared pointers, so their raw parent pointers must
// be cleared.
TileContainer::~TileContainer() {
  for (const auto& t : tiles_) t->parent_ = nullptr;
}

std::shared_ptr<Tile> TileContainer::addTile(const std::shared_ptr<Tile>& tile) {
  return addTileAt(tile, get_numTiles());
}

std::shared_ptr<Tile> TileContainer::addTileAt(const std::shared_ptr<Tile>& tile, int32_t index) {
  if (!tile) return nullptr;
  // Refuses to put a container into itself or into one of its descendants, which would close a
  // loop in the tree.
  if (tile->isContainer() && static_cast<const TileContainer&>(*tile).contains(this)) return nullptr;
  // Removal comes before the clamp because the old parent may be this container. Adding A to [A,
  // B, C] at 3 leaves [B, C], so the index is cut to 2.
  if (tile->parent_ != nullptr) tile->parent_->removeTile(*tile);
  index = std::clamp<int32_t>(index, 0, get_numTiles());
  tiles_.insert(tiles_.begin() + index, tile);
  tile->parent_ = this;
  return tile;
}

std::shared_ptr<Tile> TileContainer::removeTile(const Tile& tile) {
  const int32_t i = getTileIndex(tile);
  return i < 0 ? nullptr : removeTileAt(i);
}

std::shared_ptr<Tile> TileContainer::removeTileAt(int32_t index) {
  if (index < 0 || index >= get_numTiles()) return nullptr;
  std::shared_ptr<Tile> t = tiles_[index];
  tiles_.erase(tiles_.begin() + index);
  t->parent_ = nullptr;
  return t;
}

void TileContainer::removeTiles(int32_t beginIndex, int32_t endIndex) {
  beginIndex = std::max(beginIndex, 0);
  endIndex = std::min(endIndex, get_numTiles() - 1);
  // Goes backwards so that the indexes still to be removed do not shift; endIndex is included.
  for (int32_t i = endIndex; i >= beginIndex; --i) removeTileAt(i);
}

std::shared_ptr<Tile> TileContainer::getTileAt(int32_t index) const {
  if (index < 0 || index >= get_numTiles()) return nullptr;
  return tiles_[index];
}

int32_t TileContainer::getTileIndex(const Tile& tile) const {
  for (size_t i = 0; i < tiles_.size(); ++i)
    if (tiles_[i].get() == &tile) return static_cast<int32_t>(i);
  return -1;
}

void TileContainer::setTileIndex(const Tile& tile, int32_t index) {
  const int32_t from = getTileIndex(tile);
  if (from < 0) return;
  // Held so the tile survives the erase. The clamp below then sees one tile fewer, and a too large
  // index means the end.
  std::shared_ptr<Tile> keep = tiles_[from];
  tiles_.erase(tiles_.begin() + from);
  tiles_.insert(tiles_.begin() + std::clamp<int32_t>(index, 0, get_numTiles()), keep);
}

void TileContainer::swapTilesAt(int32_t a, int32_t b) {
  if (a < 0 || b < 0 || a >= get_numTiles() || b >= get_numTiles()) return;
  std::swap(tiles_[a], tiles_[b]);
}

// Climbs from the tile through its parents, so the cost is the depth and not the number of tiles;
// null gives false.
bool TileContainer::contains(const Tile* tile) const {
  for (const Tile* t = tile; t != nullptr; t = t->get_parent())
    if (t == this) return true;
  return false;
}

}  // namespace kit
