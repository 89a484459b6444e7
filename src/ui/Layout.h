#pragma once

// The screen layout's switches that the input and measuring helpers read.
// The layout sets both when it lays out the portrait arrangement of the
// screen; they are false until then.
class Layout {
 public:
  // Hit areas measured with enlargement grow by 6 canvas pixels a side.
  static bool wantLargerTouchTargets;
  // A pointer release is reported with the last pointer event seen for that
  // pointer.
  static bool touch;

  // Both back to false (for tests).
  static void resetStatics();
};
