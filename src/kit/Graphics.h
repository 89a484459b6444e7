#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/Matrix.h"
#include "kit/Point.h"
#include "kit/Rectangle.h"

namespace kit {

class BitmapData;

// Vector drawing of a sprite or shape: filled areas (solid or picture,
// the picture placed by a matrix and repeated or not) and lines. The
// renderer samples pictures at the nearest pixel and draws lines one
// pixel wide through the pixels they pass. Fills use the even-odd rule.
class Graphics {
 public:
  struct FillStyle {
    uint32_t argb = 0;  // solid colour with alpha
    std::shared_ptr<BitmapData> bitmap;
    Matrix matrix;  // picture to content coordinates
    bool repeat = true;
  };
  // A filled area: one or more closed outlines.
  struct Fill {
    FillStyle style;
    std::vector<std::vector<Point>> contours;
    Rectangle bounds;
    // Set when the area is one rectangle (the fast common case).
    bool isRect = false;
  };
  // A line through points.
  struct Stroke {
    FillStyle style;  // colour, or picture when style.bitmap is set
    double thickness = 1;
    std::vector<Point> points;
  };
  struct Item {
    bool isFill = true;
    size_t index = 0;  // into fills() or strokes()
  };

  void clear();
  void beginFill(uint32_t rgb, double alpha = 1);
  void beginBitmapFill(const std::shared_ptr<BitmapData>& bitmap, const Matrix* matrix = nullptr,
                       bool repeat = true, bool smooth = false);
  void endFill();
  // A thickness that is NaN (or no argument) ends line drawing.
  void lineStyle(double thickness = -1, uint32_t rgb = 0, double alpha = 1);
  void lineBitmapStyle(const std::shared_ptr<BitmapData>& bitmap, const Matrix* matrix = nullptr,
                       bool repeat = true, bool smooth = false);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void drawRect(double x, double y, double width, double height);
  // Corners rounded by an ellipse of ellipseWidth x ellipseHeight (the
  // height defaults to the width).
  void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                     double ellipseHeight = -1);
  void drawCircle(double x, double y, double radius);
  void drawEllipse(double x, double y, double width, double height);

  const std::vector<Fill>& fills() const { return fills_; }
  const std::vector<Stroke>& strokes() const { return strokes_; }
  // Fills and lines in drawing order.
  const std::vector<Item>& items() const { return items_; }
  bool empty() const { return items_.empty(); }
  // The drawing's bounds; false when it has none.
  bool bounds(Rectangle& out, bool withStrokes) const;
  // Whether a point in content coordinates lies in a filled area or on a
  // line.
  bool hitTest(const Point& p) const;
  // Grows by one with every change.
  uint64_t version() const { return version_; }

 private:
  void openFill(const FillStyle& style);
  void closeFill();
  void addContour(std::vector<Point> pts, bool isRect);
  void strokeOutline(const std::vector<Point>& pts);

  std::vector<Fill> fills_;
  std::vector<Stroke> strokes_;
  std::vector<Item> items_;
  // The fill being built is the last of fills_; outlines join it as they
  // close.
  bool fillOpen_ = false;
  // Line drawing state.
  bool lineOn_ = false;
  FillStyle lineStyle_;
  double thickness_ = 1;
  std::vector<Point> path_;  // the open path of lineTo calls (fill outline)
  Point pen_;
  bool strokeOpen_ = false;
  uint64_t version_ = 0;
};

}  // namespace kit
