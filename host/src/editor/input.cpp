// The input functions' core: reading one answer, telling a value from a keyword, refusing what
// initget forbids with the host's messages, and the host functions modules call (acedGetInt...).
#include "input.h"

#include <cmath>
#include <cwchar>
#include <limits>
#include <numbers>

#include "answers.h"
#include "db/database.h"
#include "db/ucs.h"
#include "host/ads.h"
#include "host/editor.h"
#include "host/selection.h"
#include "host/session.h"
#include "keywords.h"
#include "platform/format.h"

namespace host::input {

namespace {

// initget's bits and parsed keywords; pending keeps them until get takes them, so they apply to a
// single prompt.
struct Settings {
  int bits = 0;
  std::vector<Keyword> keywords;
};

Settings& pending() {
  static Settings s;
  return s;
}

// The global name of the last keyword a prompt took, or the text taken under kArbitrary;
// acedGetInput returns it, and only reset clears it, so later prompts that take a value leave it
// as it was.
std::wstring& keywordTaken() {
  static std::wstring k;
  return k;
}

// A message between prompts, on a line of its own: the prompt asked again starts below it.
void say(const std::wstring& text) {
  // Prints nothing when no session is active.
  if (Session* s = Session::active()) s->print(L"\n" + text + L"\n");
}

// What a prompt says of an answer it cannot take.
std::wstring refusal(Want want, bool keywords) {
  // keywords picks the longer message when initget gave the prompt keywords.
  switch (want) {
    case Want::Int: return keywords ? L"需要整數值或選項關鍵字。" : L"需要整數值。";
    case Want::Real: return keywords ? L"需要數值或選項關鍵字。" : L"需要數值。";
    case Want::Dist: return keywords ? L"需要數值距離、兩點或選項關鍵字。" : L"需要數值距離或兩點。";
    case Want::Angle:
    case Want::Orient: return keywords ? L"需要數值角度、兩點或選項關鍵字。" : L"需要數值角度或兩點。";
    case Want::Point:
    case Want::Corner: return keywords ? L"需要點或選項關鍵字。" : L"無效的點。";
    default: return L"無效的選項關鍵字。";
  }
}

// initget's zero and negative bits; the message when the number breaks one.
std::optional<std::wstring> forbidden(double n, int bits) {
  // With both bits, 0 and -1 both get the combined message; with kNoZero alone, -1 passes.
  bool noZero = bits & kNoZero, noNegative = bits & kNoNegative;
  if ((noZero && n == 0) || (noNegative && n < 0)) {
    if (noZero && noNegative) return L"值必須為正數且不為零。";
    return noZero ? L"值必須不為零。" : L"值必須為正數。";
  }
  return std::nullopt;
}

double angleVar(const wchar_t* name) {
  Database* db = currentDatabase();
  return db ? db->vars().getReal(name) : 0;
}

// fmod keeps the sign of its input, so a negative remainder is lifted by one turn: -π/2 becomes
// 3π/2, and every result lies in [0, 2π).
double normalized(double radians) {
  double turn = 2 * std::numbers::pi;
  radians = std::fmod(radians, turn);
  if (radians < 0) radians += turn;
  return radians;
}

// "!expression" at a prompt: its value as the answer would be typed.
std::optional<std::wstring> valueTyped(const std::wstring& answer) {
  // The text after "!" is evaluated and turned back into answer text: a string as it is, a number
  // as printed, two or three numbers as comma-separated %.17g coordinates that pointIn reads back
  // at full precision; other values or a LISP error give nullopt and get asks again.
  try {
    lisp::Value v = Session::active()->eval(answer.substr(1));
    if (v.isString()) return v.asString();
    if (v.isNumber()) return lisp::prin1String(v);
    auto items = v.listToVector();
    if (v.isCons() && items.size() >= 2 && items.size() <= 3) {
      std::wstring text;
      for (const lisp::Value& item : items) {
        if (!item.isNumber()) return std::nullopt;
        text += (text.empty() ? L"" : L",") + plat::format(L"%.17g", item.asNumber());
      }
      return text;
    }
  } catch (const lisp::Error& e) {
    say(L"; error: " + e.message());
  }
  return std::nullopt;
}

// A distance or an angle given by points: the second point, asked for when no base was given.
std::optional<std::pair<Point, Point>> twoPoints(const Point& first, const std::optional<Point>& base) {
  // With a base from the caller, the typed point is the second point and nothing more is asked;
  // otherwise it becomes the first point, pointing starts from it in world coordinates, and a
  // second point is asked for until one is valid or the person cancels.
  if (base) return std::make_pair(*base, first);
  lastPoint() = first;
  Database* db = currentDatabase();
  editor::PointingScope pointingAt({editor::Pointing::Point, db ? ucsToWorld(currentUcs(db->vars()), first) : first});
  for (;;) {
    auto answer = editor::readAnswer(L"\n指定第二點: ");
    if (!answer) return std::nullopt;
    // The second point is read relative to the first.
    if (auto second = pointIn(*answer, first)) {
      lastPoint() = *second;
      return std::make_pair(first, *second);
    }
    say(L"無效的點。");
  }
}

// The answer read as the value a prompt asks for; nullopt when it is none (a keyword, perhaps).
// `cancelled` is set when a second point was cancelled.
std::optional<Got> valueOf(Want want, const std::wstring& answer, const std::optional<Point>& base,
                           const Settings& settings, bool& cancelled) {
  Got got{Got::Value};
  switch (want) {
    case Want::Int:
    case Want::Real: {
      auto n = numberIn(answer);
      // A fraction is refused for Int here; nullopt lets the answer still be tried as a keyword.
      if (!n || (want == Want::Int && *n != std::floor(*n))) return std::nullopt;
      // Out-of-range integers get their own message; the None kind with NaN makes get ask again
      // without the general refusal.
      if (want == Want::Int && (*n < -32768 || *n > 32767)) {
        say(L"需要介於 -32768 與 32767 之間的整數。");
        return Got{Got::None, std::numeric_limits<double>::quiet_NaN()};  // re-asked
      }
      got.number = *n;
      return got;
    }
    case Want::Dist:
    case Want::Angle:
    case Want::Orient: {
      if (auto n = numberIn(answer)) {
        if (want == Want::Dist) {
          got.number = *n;
        } else {  // degrees in the drawing's angle system: from ANGBASE, clockwise with ANGDIR 1
          // With ANGDIR 0 and ANGBASE π/2, typing 90 gives π/2 for an angle and π for an
          // orientation; ANGDIR 1 negates first, so 90 becomes 3π/2 for an angle.
          double typed = *n * std::numbers::pi / 180;
          if (currentDatabase() && currentDatabase()->vars().getInt(L"ANGDIR") == 1) typed = -typed;
          got.number = normalized(want == Want::Orient ? angleVar(L"ANGBASE") + typed : typed);
        }
        return got;
      }
      // Not a number: the answer may be a first point, relative to the caller's base or else to
      // lastPoint.
      auto first = pointIn(answer, base.value_or(lastPoint()));
      if (!first) return std::nullopt;
      auto points = twoPoints(*first, base);
      if (!points) {
        cancelled = true;
        return std::nullopt;
      }
      auto [a, b] = *points;
      // kFlat drops the z difference: from (0,0,0) to (3,4,12) the distance is 13, or 5 with
      // kFlat.
      double dx = b[0] - a[0], dy = b[1] - a[1], dz = (settings.bits & kFlat) ? 0 : b[2] - a[2];
      if (want == Want::Dist) {
        got.number = std::sqrt(dx * dx + dy * dy + dz * dz);
      } else {
        // Two points give an absolute angle: an orientation keeps it, an angle is measured from
        // ANGBASE, and ANGDIR is not applied to them.
        double absolute = std::atan2(dy, dx);
        got.number = normalized(want == Want::Orient ? absolute : absolute - angleVar(L"ANGBASE"));
      }
      return got;
    }
    case Want::Point:
    case Want::Corner: {
      auto p = pointIn(answer, base.value_or(lastPoint()));
      if (!p) return std::nullopt;
      lastPoint() = *p;
      got.point = *p;
      return got;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

// Replaces any settings a prompt has not yet taken.
void initGet(int bits, std::wstring_view keywords) { pending() = {bits, parseKeywords(keywords)}; }

const std::wstring& lastKeyword() { return keywordTaken(); }

// Clears the initget settings and the last keyword, and puts lastPoint back at the origin.
void reset() {
  pending() = {};
  keywordTaken().clear();
  lastPoint() = {0, 0, 0};
}

namespace {

// What a prompt for a kind of value lets the person point at on a screen.
editor::Pointing pointingFor(Want want, const std::optional<Point>& base) {
  // A point asked for to pick an entity keeps pointing at entities.
  if (want == Want::Point && editor::pointing().kind == editor::Pointing::Entity) return editor::pointing();
  editor::Pointing p;
  if (want == Want::Point || want == Want::Dist || want == Want::Angle || want == Want::Orient) p.kind = editor::Pointing::Point;
  if (want == Want::Corner) p.kind = editor::Pointing::Corner;
  // The base goes along only when something can be pointed at, converted from the current UCS to
  // world coordinates.
  if (base && p.kind != editor::Pointing::Nothing) {
    Database* db = currentDatabase();
    p.base = db ? ucsToWorld(currentUcs(db->vars()), *base) : *base;
  }
  return p;
}

}  // namespace

Got get(Want want, std::wstring_view prompt, const std::optional<Point>& base, bool spaces) {
  // The settings are moved out and cleared first, so initget covers only this prompt, even one
  // that is cancelled or ends early.
  Settings settings = std::move(pending());
  pending() = {};
  editor::PointingScope pointingAt(pointingFor(want, base));
  // A string is not parsed: whatever is typed, empty included, is the value.
  if (want == Want::String) {
    auto answer = editor::readAnswer(prompt, spaces);
    if (!answer) return {Got::Cancel};
    return {Got::Value, 0, {0, 0, 0}, *answer};
  }
  for (;;) {
    auto answer = editor::readAnswer(prompt);
    if (!answer) return {Got::Cancel};
    // Enter gives None, unless kNoNull, in which case the prompt is shown again without a message.
    if (answer->empty()) {
      if (settings.bits & kNoNull) continue;  // asked again until something is given
      return {Got::None};
    }
    // A lone "!" is not evaluated and goes on as ordinary text.
    if ((*answer)[0] == L'!' && answer->size() > 1) {
      auto typed = valueTyped(*answer);
      if (!typed) continue;
      *answer = *typed;
    }
    bool cancelled = false;
    // A value is tried first, then initget's keywords, then arbitrary text under kArbitrary, else
    // the refusal and another try, so a keyword that also reads as a number is taken as the
    // number.
    if (auto got = valueOf(want, *answer, base, settings, cancelled)) {
      if (got->kind == Got::None) continue;  // refused with its own message
      bool numeric = want == Want::Int || want == Want::Real || want == Want::Dist;
      // The zero and negative checks apply to Int, Real and Dist only; angles and points pass
      // through.
      if (auto message = numeric ? forbidden(got->number, settings.bits) : std::nullopt) {
        say(*message);
        continue;
      }
      return *got;
    }
    if (cancelled) return {Got::Cancel};
    if (const Keyword* k = findKeyword(*answer, settings.keywords)) {
      keywordTaken() = k->global;
      return {Got::Keyword, 0, {0, 0, 0}, k->global};
    }
    if (settings.bits & kArbitrary) {
      keywordTaken() = *answer;
      return {Got::Keyword, 0, {0, 0, 0}, *answer};
    }
    say(refusal(want, !settings.keywords.empty()));
  }
}

// The point is asked for while pointing at entities, and that scope ends before the lookup; the
// point, given in the current UCS, is turned into world coordinates to find the entity, and 0
// means none was hit.
Got getEntity(std::wstring_view prompt) {
  Got got;
  {
    editor::PointingScope pointingAt({editor::Pointing::Entity, std::nullopt});
    got = get(Want::Point, prompt, std::nullopt);
  }
  Database* db = currentDatabase();
  if (got.kind == Got::Value && db)
    got.entity = selection::entityAt(*db, ucsToWorld(currentUcs(db->vars()), got.point)).value_or(0);
  if (got.kind == Got::Value && !got.entity) say(L"未選取任何物件。");
  return got;
}

}  // namespace host::input

// ---- the host functions modules call

namespace {

using host::input::Got;
using host::input::Want;

// The status a module sees, with the cancel reported on the command line.
int statusOf(const Got& got) {
  // Cancel is the only kind that prints here, so the callers return the status without printing
  // again.
  switch (got.kind) {
    case Got::Value: return RTNORM;
    case Got::Keyword: return RTKWORD;
    case Got::None: return RTNONE;
    default:
      if (host::Session* s = host::Session::active()) s->print(L"\n" + std::wstring(host::editor::kCancelMessage));
      return RTCAN;
  }
}

std::optional<host::Point> baseOf(const ads_point pt) {
  if (!pt) return std::nullopt;
  return host::Point{pt[0], pt[1], pt[2]};
}

// Copies a text into a caller's buffer; RTERROR (and an empty buffer) when it does not fit.
int copyText(const std::wstring& text, ACHAR* buffer, std::size_t size, int status) {
  // The buffer needs room for the terminator: a 5-character text needs size 6, while size 5 leaves
  // an empty buffer and RTERROR.
  if (!buffer || size == 0) return RTERROR;
  if (text.size() >= size) {
    buffer[0] = L'\0';
    return RTERROR;
  }
  std::wmemcpy(buffer, text.c_str(), text.size() + 1);
  return status;
}

int getNumber(Want want, const ads_point pt, const ACHAR* prompt, ads_real* result) {
  Got got = host::input::get(want, prompt ? prompt : L"", baseOf(pt));
  if (got.kind == Got::Value && result) *result = got.number;
  return statusOf(got);
}

int getPointLike(Want want, const ads_point pt, const ACHAR* prompt, ads_point result) {
  Got got = host::input::get(want, prompt ? prompt : L"", baseOf(pt));
  if (got.kind == Got::Value && result)
    for (int i = 0; i < 3; ++i) result[i] = got.point[i];
  return statusOf(got);
}

}  // namespace

int acedInitGet(int val, const ACHAR* kwl) {
  host::input::initGet(val, kwl ? kwl : L"");
  return RTNORM;
}

int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result, std::size_t size) {
  // A nonzero cronly is passed on as the reader's spaces setting.
  Got got = host::input::get(Want::String, prompt ? prompt : L"", std::nullopt, cronly != 0);
  int status = statusOf(got);
  if (status != RTNORM) return status;
  return copyText(got.text, result, size, RTNORM);
}

int acedGetReal(const ACHAR* prompt, ads_real* result) { return getNumber(Want::Real, nullptr, prompt, result); }

int acedGetInt(const ACHAR* prompt, int* result) {
  ads_real value = 0;
  int status = getNumber(Want::Int, nullptr, prompt, &value);
  // get has already held the value to a whole number from -32768 to 32767, so the cast keeps it
  // whole.
  if (status == RTNORM && result) *result = static_cast<int>(value);
  return status;
}

int acedGetDist(const ads_point pt, const ACHAR* prompt, ads_real* result) {
  return getNumber(Want::Dist, pt, prompt, result);
}

int acedGetAngle(const ads_point pt, const ACHAR* prompt, ads_real* result) {
  return getNumber(Want::Angle, pt, prompt, result);
}

int acedGetOrient(const ads_point pt, const ACHAR* prompt, ads_real* result) {
  return getNumber(Want::Orient, pt, prompt, result);
}

int acedGetPoint(const ads_point pt, const ACHAR* prompt, ads_point result) {
  return getPointLike(Want::Point, pt, prompt, result);
}

int acedGetCorner(const ads_point pt, const ACHAR* prompt, ads_point result) {
  return getPointLike(Want::Corner, pt, prompt, result);
}

int acedEntSel(const ACHAR* prompt, ads_name entity, ads_point point) {
  // A default prompt is used when none is given; the entity's id goes in the first slot of the
  // name and 0 in the second.
  Got got = host::input::getEntity(prompt ? prompt : L"\n選取物件: ");
  int status = statusOf(got);
  if (status != RTNORM) return status;
  if (!got.entity) return RTERROR;
  if (entity) entity[0] = got.entity, entity[1] = 0;
  if (point)
    for (int i = 0; i < 3; ++i) point[i] = got.point[i];
  return RTNORM;
}

int acedGetKword(const ACHAR* prompt, ACHAR* result, std::size_t size) {
  Got got = host::input::get(Want::Kword, prompt ? prompt : L"", std::nullopt);
  int status = statusOf(got);
  // Only a keyword fills the buffer, and it comes back as RTNORM rather than RTKWORD; Enter
  // empties the buffer and returns RTNONE.
  if (status == RTKWORD) return copyText(got.text, result, size, RTNORM);
  if (status == RTNONE && result && size) result[0] = L'\0';
  return status;
}

int acedGetInput(ACHAR* str, std::size_t size) {
  // Fails while no keyword has been taken since the last reset.
  if (host::input::lastKeyword().empty()) return RTERROR;
  return copyText(host::input::lastKeyword(), str, size, RTNORM);
}
