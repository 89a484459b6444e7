#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/Tile.h"

namespace kit {

// A tile that holds tiles, drawn in their order (the last on top).
// Adding a tile that has a parent moves it; indexes outside the tiles are
// cut to them, and looking up a missing tile gives null or -1.
class TileContainer : public Tile {
 public:
  TileContainer() : Tile(true) {}
  ~TileContainer() override;

  int32_t get_numTiles() const { return static_cast<int32_t>(tiles_.size()); }
  const std::vector<std::shared_ptr<Tile>>& tiles() const { return tiles_; }

  std::shared_ptr<Tile> addTile(const std::shared_ptr<Tile>& tile);
  std::shared_ptr<Tile> addTileAt(const std::shared_ptr<Tile>& tile, int32_t index);
  std::shared_ptr<Tile> removeTile(const Tile& tile);
  std::shared_ptr<Tile> removeTileAt(int32_t index);
  void removeTiles(int32_t beginIndex = 0, int32_t endIndex = 0x7FFFFFFF);
  std::shared_ptr<Tile> getTileAt(int32_t index) const;
  int32_t getTileIndex(const Tile& tile) const;
  void setTileIndex(const Tile& tile, int32_t index);
  void swapTilesAt(int32_t a, int32_t b);
  // True for the container itself and every tile below it.
  bool contains(const Tile* tile) const;

 private:
  std::vector<std::shared_ptr<Tile>> tiles_;
};

}  // namespace kit
