// Applying one scripted step to the rules environment, and applying a

#include "core/Num.h"
// whole fault.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/Error.h"
#include "data/Facts.h"
#include "data/Speeches.h"
#include "entrants/Day.h"
#include "entrants/TravelerName.h"
#include "facts/Fact.h"
#include "papers/PaperId.h"
#include "rules/Env.h"

namespace booth {

namespace {

// a + b or a - b on the game's 32-bit integers, wrapping.
int32_t wrapped(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// "++n" and "--n" count on the current value; any other text is stored as
// it is.
std::string countedText(const std::string& current, const std::string& value) {
  const bool up = value.rfind("++", 0) == 0;
  const bool down = value.rfind("--", 0) == 0;
  if (!up && !down) return value;
  const int64_t base = FactValue::parseInt(current);
  const int64_t amount = FactValue::parseInt(value.substr(2));
  return FactValue::formatInt(wrapped(up ? base + amount : base - amount));
}

}  // namespace

ActionResult Env::applyOp(const OpPtr& op) {
  if (!op) return ActionResult::NONE();
  switch (op->kind()) {
    case Op::Kind::SAY: {
      const data::Speech speech = data::Speeches::getSpeech(makeSpeechEnv(), op->key());
      if (!speech.text.empty()) {
        const std::string line = std::to_string(transcriptFactPaths.size());
        setFactValue("Transcript/Speech" + line,
                     std::make_shared<FactValue>(speech.fromInspector ? "@" + speech.text : speech.text));
        transcriptFactPaths.push_back(speech.factPath);
        if (transcriptFactPaths.size() > 10) {
          setFactValue("Transcript/NextPage0", std::make_shared<FactValue>("TranscriptNext.png"));
        }
        if (transcriptFactPaths.size() > 20) {
          setFactValue("Transcript/NextPage1", std::make_shared<FactValue>("TranscriptNext.png"));
        }
        if (!speech.fromInspector) day->saidToday.note(*day->facts, speech.text);
      }
      return ActionResult::SPEAK(speech.text, !speech.fromInspector, speech.pauseAfter);
    }
    case Op::Kind::REQUIREMENT:
      return ActionResult::NONE();
    case Op::Kind::ADDPAPER: {
      const std::string id = op->paperId().value_or("");
      addPaper(id);
      saveStayingPaperIds();
      return ActionResult::ADDEDPAPER(id);
    }
    case Op::Kind::REMOVEPAPER: {
      const std::string id = op->paperId().value_or("");
      const auto info = paperInfos.find(id);
      if (info == paperInfos.end()) return ActionResult::NONE();
      paperInfos.erase(info);
      saveStayingPaperIds();
      const int32_t money = data::Facts::getPaperMoney(PaperId::getIdAndIndex(id).id);
      if (money != 0) day->bribeMoney = Num::clampToInt(int64_t{day->bribeMoney} - money);
      return ActionResult::REMOVEDPAPER(id);
    }
    case Op::Kind::INVALIDATEFACT: {
      // A "!" line without a path names no fact.
      if (!op->path()) return ActionResult::NONE();
      std::string path = *op->path();
      if (path.rfind('~', 0) == 0) {
        path = path.substr(1);
        setFactInvalid(path, op);
        setFactValue(path, makeFactValue(path, false, true));
        confusingFactPaths[path] = std::string();
      } else {
        setFactInvalid(path, op);
      }
      return ActionResult::UPDATEDFACTS(Fact::getPaperId(path));
    }
    case Op::Kind::VALIDATEFACT: {
      if (!op->path()) return ActionResult::NONE();
      const std::string& path = *op->path();
      setFactValid(path);
      const size_t slash = path.find('/');
      if (slash != std::string::npos && path.substr(slash + 1) == "Visible") {
        return ActionResult::ADDEDPAPER(path.substr(0, slash));
      }
      return ActionResult::UPDATEDFACTS(Fact::getPaperId(path));
    }
    case Op::Kind::SETFACT: {
      if (!op->path()) return ActionResult::NONE();
      const std::string& path = *op->path();
      const std::string value = op->value().value_or("");
      std::shared_ptr<FactValue> made;
      if (value.find('/') == std::string::npos) {
        made = std::make_shared<FactValue>(countedText(getFactValueText(path, "0"), value));
      } else {
        const std::shared_ptr<FactValue> source = getFactValue(value);
        const std::string prefix = data::Facts::getFactPrefix(path);
        if (!source) {
          made = std::make_shared<FactValue>(value);
        } else if (source->name()) {
          const std::string format = data::Facts::getFactFormat(path, std::nullopt).value_or("");
          made = std::make_shared<FactValue>(prefix + source->name()->getFormatted(format), source->name());
        } else {
          made = std::make_shared<FactValue>(prefix + source->text());
        }
      }
      setFactValue(path, made);
      return ActionResult::UPDATEDFACTS(Fact::getPaperId(path));
    }
    case Op::Kind::RUNSTEPS:
    case Op::Kind::ENABLEBUTTON:
      return ActionResult::NONE();
  }
  return ActionResult::NONE();
}

void Env::applyError(const std::shared_ptr<const Error>& error) {
  if (!error) return;
  appliedErrors.push_back(error);
  if (!error->ops) return;
  for (const OpPtr& op : *error->ops) applyOp(op);
}

}  // namespace booth
