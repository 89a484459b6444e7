#include "booth/desk/PagesAside.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace booth {

namespace {

double overlap(const kit::Rectangle& a, const kit::Rectangle& b) {
  const double w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
  const double h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// The places along one axis worth trying for a page of that size: where it
// lies, against the room's edges, beside `away` (two pixels of desk
// between), and against either side of each obstacle, outside it, on its
// edge inside it, or a grip's width in from it. Each kept in the room where
// the page fits it; only where it lies where it does not.
std::vector<double> placesAlong(double at, double size, double roomStart, double roomEnd, double awayStart,
                                double awayEnd, const std::vector<std::pair<double, double>>& obstacles) {
  if (size > roomEnd - roomStart) return {at};
  std::vector<double> places = {at, roomStart, roomEnd - size, awayEnd + 2, awayStart - size - 2};
  for (const auto& [start, end] : obstacles) {
    for (const double p :
         {start - size - 1, end + 1, start, end - size, start + kPageGrip, end - kPageGrip - size})
      places.push_back(p);
  }
  for (double& p : places) p = std::floor(std::clamp(p, roomStart, roomEnd - size));
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  return places;
}

struct Place {
  kit::Rectangle rect;
  double overAway = 0;
  double overKeepOff = 0;
  double overPages = 0;
  double dist = 0;
};

}  // namespace

bool showsGrip(size_t index, const std::vector<size_t>& stack, const std::vector<kit::Rectangle>& rects) {
  const kit::Rectangle& page = rects[index];
  const auto at = std::find(stack.begin(), stack.end(), index);
  std::vector<kit::Rectangle> over;
  for (auto it = at == stack.end() ? stack.end() : at + 1; it != stack.end(); ++it) {
    if (overlap(rects[*it], page) > 0) over.push_back(rects[*it]);
  }
  const double gw = std::min(kPageGrip, page.width);
  const double gh = std::min(kPageGrip, page.height);
  // A free square, pushed left and then up until it meets a page over it
  // or the page's edge, ends against them: those are the corners to try.
  std::vector<double> xs = {page.x};
  std::vector<double> ys = {page.y};
  for (const kit::Rectangle& o : over) {
    if (o.right() > page.x && o.right() + gw <= page.right()) xs.push_back(o.right());
    if (o.bottom() > page.y && o.bottom() + gh <= page.bottom()) ys.push_back(o.bottom());
  }
  for (const double x : xs) {
    for (const double y : ys) {
      const kit::Rectangle square(x, y, gw, gh);
      if (std::none_of(over.begin(), over.end(),
                       [&](const kit::Rectangle& o) { return overlap(o, square) > 0; }))
        return true;
    }
  }
  return false;
}

PagesAside layPagesAside(const std::vector<LyingPage>& pages, const kit::Rectangle& away,
                         const std::vector<kit::Rectangle>& keepOff) {
  const size_t n = pages.size();
  std::vector<kit::Rectangle> rects;
  std::vector<bool> placed;
  std::vector<size_t> stack;
  for (size_t i = 0; i < n; ++i) {
    rects.push_back(pages[i].rect);
    placed.push_back(!pages[i].inTheWay);
    stack.push_back(i);
  }
  // Pixels of desk between a page laid aside and `away`.
  kit::Rectangle awayWide = away;
  awayWide.inflate(1, 1);

  for (size_t index = 0; index < n; ++index) {
    if (!pages[index].inTheWay) continue;
    const kit::Rectangle& from = pages[index].rect;
    const kit::Rectangle& room = pages[index].room;
    // The pages lying there now, bottom to top, without this one.
    std::vector<size_t> lying;
    for (const size_t i : stack) {
      if (placed[i]) lying.push_back(i);
    }
    std::vector<std::pair<double, double>> acrossObstacles, downObstacles;
    for (const size_t i : lying) {
      acrossObstacles.emplace_back(rects[i].x, rects[i].right());
      downObstacles.emplace_back(rects[i].y, rects[i].bottom());
    }
    for (const kit::Rectangle& k : keepOff) {
      acrossObstacles.emplace_back(k.x, k.right());
      downObstacles.emplace_back(k.y, k.bottom());
    }
    const std::vector<double> xs =
        placesAlong(from.x, from.width, room.x, room.right(), away.x, away.right(), acrossObstacles);
    const std::vector<double> ys =
        placesAlong(from.y, from.height, room.y, room.bottom(), away.y, away.bottom(), downObstacles);

    std::vector<Place> places;
    places.reserve(xs.size() * ys.size());
    for (const double x : xs) {
      for (const double y : ys) {
        Place p;
        p.rect = kit::Rectangle(x, y, from.width, from.height);
        p.overAway = overlap(p.rect, awayWide);
        for (const kit::Rectangle& k : keepOff) p.overKeepOff += overlap(p.rect, k);
        for (const size_t i : lying) p.overPages += overlap(p.rect, rects[i]);
        p.dist = (x - from.x) * (x - from.x) + (y - from.y) * (y - from.y);
        places.push_back(p);
      }
    }
    // Clear of `away` and of the keep-off areas first, as far as can be.
    const auto clearer = [](const Place& a, const Place& b) {
      if (a.overAway != b.overAway) return a.overAway < b.overAway;
      return a.overKeepOff < b.overKeepOff;
    };
    const Place& clearest = *std::min_element(places.begin(), places.end(), clearer);
    std::erase_if(places, [&](const Place& p) { return clearer(clearest, p); });
    // Then over no page, else over as little as can be, the shortest way.
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
      if (a.overPages != b.overPages) return a.overPages < b.overPages;
      return a.dist < b.dist;
    });

    // Whether each page lying there shows a grip now, without this one.
    std::vector<bool> gripBefore(n, false);
    for (const size_t i : lying) gripBefore[i] = showsGrip(i, lying, rects);
    // The stackings tried where the page lies over others: as before,
    // under them, over them.
    std::vector<size_t> asBefore;
    for (const size_t i : stack) {
      if (placed[i] || i == index) asBefore.push_back(i);
    }
    std::vector<size_t> under = lying;
    under.insert(under.begin(), index);
    std::vector<size_t> over = lying;
    over.push_back(index);
    const std::vector<std::vector<size_t>> stackings = {asBefore, under, over};

    std::optional<size_t> chosen;
    size_t chosenStacking = 0;
    std::optional<size_t> best;
    size_t bestStacking = stackings.size();
    for (size_t k = 0; k < places.size() && !chosen; ++k) {
      const Place& p = places[k];
      if (p.overPages == 0) {
        chosen = k;
        break;
      }
      rects[index] = p.rect;
      for (size_t s = 0; s < bestStacking; ++s) {
        const std::vector<size_t>& order = stackings[s];
        bool ok = showsGrip(index, order, rects);
        for (const size_t i : lying) {
          if (!ok) break;
          if (gripBefore[i] && overlap(rects[i], p.rect) > 0) ok = showsGrip(i, order, rects);
        }
        if (!ok) continue;
        best = k;
        bestStacking = s;
        if (s == 0) {
          chosen = k;
          chosenStacking = 0;
        }
        break;
      }
    }
    if (!chosen) {
      // Where no place leaves every page a grip, the best of the rest.
      chosen = best.value_or(0);
      chosenStacking = best ? bestStacking : 0;
    }
    rects[index] = places[*chosen].rect;
    placed[index] = true;
    // The stacking chosen, with the pages still to be laid aside back in
    // their places (over every page under them before).
    std::vector<size_t> next;
    const std::vector<size_t>& order = stackings[chosenStacking];
    size_t o = 0;
    for (const size_t i : stack) {
      if (placed[i]) {
        next.push_back(order[o++]);
      } else {
        next.push_back(i);
      }
    }
    stack = std::move(next);
  }

  PagesAside out;
  for (const kit::Rectangle& r : rects) out.to.emplace_back(r.x, r.y);
  out.stack = std::move(stack);
  return out;
}

}  // namespace booth
