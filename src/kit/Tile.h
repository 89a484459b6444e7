#pragma once

#include <cstdint>
#include <memory>

#include "kit/Matrix.h"
#include "kit/Placed.h"

namespace kit {

class TileContainer;
class Tileset;

// One rectangle of a tileset placed in a tile map. The origin is the
// point of the rectangle drawn at (x, y); scaling (a horizontal scale of
// -1 mirrors) and rotation (degrees) turn about it. A tile without its
// own tileset uses its map's.
class Tile : public Placed {
 public:
  explicit Tile(int32_t id = 0, double x = 0, double y = 0, double scaleX = 1, double scaleY = 1,
                double rotation = 0, double originX = 0, double originY = 0);
  Tile(const Tile&) = delete;
  Tile& operator=(const Tile&) = delete;
  virtual ~Tile();

  bool isContainer() const { return container_; }

  int32_t get_id() const { return id_; }
  void set_id(int32_t v) { id_ = v; }
  double get_originX() const { return originX_; }
  void set_originX(double v) { originX_ = v; }
  double get_originY() const { return originY_; }
  void set_originY(double v) { originY_ = v; }
  const std::shared_ptr<Tileset>& get_tileset() const { return tileset_; }
  void set_tileset(std::shared_ptr<Tileset> t) { tileset_ = std::move(t); }
  TileContainer* get_parent() const { return parent_; }

  // From the tile's rectangle (0, 0 at its top-left) to the parent's
  // coordinates: the origin first, then the matrix.
  Matrix getFullMatrix() const;

 protected:
  explicit Tile(bool container);

 private:
  friend class TileContainer;

  bool container_ = false;
  int32_t id_ = 0;
  double originX_ = 0;
  double originY_ = 0;
  std::shared_ptr<Tileset> tileset_;
  TileContainer* parent_ = nullptr;
};

}  // namespace kit
