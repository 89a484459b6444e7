#include <benchmark/benchmark.h>

#include <string>

#include "kit/BitmapData.h"
#include "media/PxBitmapFont.h"
#include "media/PxDefaultFontGenerator.h"
#include "media/PxTextField.h"

namespace {

const std::string kLine = "Entry permit valid until 1982.12.31 - purpose: work";

std::shared_ptr<pxBitmapFont::PxBitmapFont> defaultFont() {
  if (!pxBitmapFont::PxBitmapFont::fetch("default"))
    pxBitmapFont::PxDefaultFontGenerator::generateAndStoreDefaultFont();
  return pxBitmapFont::PxBitmapFont::fetch("default");
}

// Measuring one line, as widgets and documents do for placement.
void BM_TextWidth(benchmark::State& state) {
  auto font = defaultFont();
  for (auto _ : state) benchmark::DoNotOptimize(font->getTextWidth(kLine, 1));
}
BENCHMARK(BM_TextWidth);

// Drawing one tinted line into a picture.
void BM_RenderLine(benchmark::State& state) {
  auto font = defaultFont();
  auto target = kit::BitmapData::create(320, 16, true, 0);
  for (auto _ : state) font->render(*target, kLine, 0x334455, 1.0, 2, 2, 0);
}
BENCHMARK(BM_RenderLine);

// A wrapped, outlined paragraph laid out and drawn again after a text change.
void BM_TextFieldRelayout(benchmark::State& state) {
  auto field = pxBitmapFont::PxTextField::create(defaultFont());
  field->set_multiLine(true);
  field->set_outline(true);
  field->setWidth(120);
  int n = 0;
  for (auto _ : state) field->set_text(kLine + " " + kLine + std::to_string(n++ % 2));
}
BENCHMARK(BM_TextFieldRelayout);

}  // namespace
