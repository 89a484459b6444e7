#pragma once

#include <cstdint>
#include <memory>

#include "kit/DisplayObject.h"
#include "kit/TileContainer.h"
#include "kit/Tileset.h"

namespace kit {

// A display object of a fixed size that draws tiles, clipped to that
// size, in the order of its tile tree. The pointer hits its whole
// rectangle; the shape test hits the tiles' pixels of non-zero alpha.
class Tilemap : public DisplayObject {
 public:
  Tilemap(int32_t width, int32_t height, std::shared_ptr<Tileset> tileset = nullptr, bool smoothing = true);

  const std::shared_ptr<Tileset>& get_tileset() const { return tileset_; }
  void set_tileset(std::shared_ptr<Tileset> t) { tileset_ = std::move(t); }
  bool get_smoothing() const { return smoothing_; }
  void set_smoothing(bool v) { smoothing_ = v; }
  bool get_tileAlphaEnabled() const { return tileAlphaEnabled_; }
  void set_tileAlphaEnabled(bool v) { tileAlphaEnabled_ = v; }
  int32_t mapWidth() const { return width_; }
  int32_t mapHeight() const { return height_; }

  // The tile tree's top.
  TileContainer& root() { return *root_; }
  const TileContainer& root() const { return *root_; }
  int32_t get_numTiles() const { return root_->get_numTiles(); }
  std::shared_ptr<Tile> addTile(const std::shared_ptr<Tile>& tile) { return root_->addTile(tile); }
  std::shared_ptr<Tile> addTileAt(const std::shared_ptr<Tile>& tile, int32_t index) {
    return root_->addTileAt(tile, index);
  }
  std::shared_ptr<Tile> removeTile(const Tile& tile) { return root_->removeTile(tile); }
  std::shared_ptr<Tile> removeTileAt(int32_t index) { return root_->removeTileAt(index); }
  void removeTiles(int32_t beginIndex = 0, int32_t endIndex = 0x7FFFFFFF) {
    root_->removeTiles(beginIndex, endIndex);
  }
  std::shared_ptr<Tile> getTileAt(int32_t index) const { return root_->getTileAt(index); }
  int32_t getTileIndex(const Tile& tile) const { return root_->getTileIndex(tile); }
  void setTileIndex(const Tile& tile, int32_t index) { root_->setTileIndex(tile, index); }
  bool contains(const Tile* tile) const { return root_->contains(tile); }

  bool hitTestContent(const Point& local, HitMode mode) const override;
  bool contentRect(Rectangle& out, bool withStrokes) const override;

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::shared_ptr<Tileset> tileset_;
  bool smoothing_ = true;
  bool tileAlphaEnabled_ = true;
  std::shared_ptr<TileContainer> root_;
};

}  // namespace kit
