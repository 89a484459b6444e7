#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "booth/scene/InspectMode.h"

namespace booth {

class Env;
class IInspectBooth;
class InspectUi;

// The booth's inspect mode in the game: the InspectUi overlay behind the
// face the booth knows. The overlay's own callbacks are passed on to the
// ones the booth binds here.
//
//   Booth::Options options;
//   options.makeInspectMode = InspectModeUi::maker();
class InspectModeUi : public InspectMode {
 public:
  // `booth` must outlive it. Throws the overlay's content errors (the
  // font, a picture).
  InspectModeUi(std::shared_ptr<Env> env, IInspectBooth& booth, bool gateDenial);
  ~InspectModeUi() override;
  InspectModeUi(const InspectModeUi&) = delete;
  InspectModeUi& operator=(const InspectModeUi&) = delete;

  // The overlay itself, for those who press it.
  const std::shared_ptr<InspectUi>& get_ui() const { return ui_; }

  std::shared_ptr<kit::DisplayObject> get_displayObject() const override;
  bool get_open() const override;
  bool set_open(bool open) override;
  void quickInspect(kit::MouseEvent& event) override;
  std::vector<std::string> getSelectedInspectableFactPaths() const override;
  void dispose() override;

 private:
  std::shared_ptr<InspectUi> ui_;
};

}  // namespace booth
