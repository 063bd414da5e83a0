// The door and window schedule as this module sees it: the records the LISP programs pass in, the
// type codes with their icons, the sizes shown for each opening, the two numbering formats and
// their checks, and the names of combined door and window blocks. No host and no dialogs here:
// the wildcard match is handed in by the caller (the host's acutWcMatch in the module).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace doorwin {

// One opening: its mark, type code, material and three sizes (their meaning depends on whether
// the type is a door, below 2000, or a window).
struct Record {
  std::wstring number;
  short type = 0;
  std::wstring material;
  double size1 = 0, size2 = 0, size3 = 0;
};

inline bool isWindow(short type) { return type >= 2000; }
// A combined window unit (several panels in one block).
inline bool isCombinedWindow(short type) { return type >= 2200 && type <= 2989; }

// The image of the type's icon in the 32-image list, 0 for the generic icon.
int iconIndex(short type);
constexpr int kIconCount = 32;

// The sizes and texts every list shows for a record.
double overallWidth(const Record& r);
double height(const Record& r);
// The sill of a window; none for a door (shown empty).
std::optional<double> sill(const Record& r);
// "x" and the panel count, left-aligned in three places, for a combined window; empty otherwise.
std::wstring panelPrefix(short type);
// A size as the lists show it: two decimals.
std::wstring sizeText(double value);

// The numbering formats of the renumbering dialog and their labels in its format box.
enum class NumberFormat { LettersThenDigit = 0, LettersOnly = 1 };
inline constexpr const wchar_t* kFormatLabels[] = {L"D1: 英文+數字", L"Da: 全英文"};

// text, pattern -> true on a match, with the host's wildcard rules ("@" a letter, "#" a digit,
// "[0-9]" a set, "*" any run, "," between alternatives).
using WildcardMatch = std::function<bool(std::wstring_view text, std::wstring_view pattern)>;

inline constexpr const wchar_t* kLettersThenDigit = L"@[0-9]*,@@[0-9]*,@@@[0-9]*";
inline constexpr const wchar_t* kLettersOnly = L"@,@@,@@@,@@@@,@@@@@,@@@@@@";

// The caption of every numbering message.
inline constexpr const wchar_t* kMessageCaption = L"門窗資料庫訊息";
inline constexpr const wchar_t* kEmptyNumber = L"門窗編號不可以是空白";
inline constexpr const wchar_t* kListFormatMessage = L"門窗編號格式不符\n須以1至3個英文後接數字";
inline constexpr const wchar_t* kNumberExists = L"這個門窗編號己經存在";
inline constexpr const wchar_t* kSortFormat0Message = L"門窗編號格式不符\n格式:1至3個英文後接數字";
inline constexpr const wchar_t* kSortFormat1Message = L"門窗編號格式不符\n格式:1至6個英文";

// What a check makes of a typed number: the number to keep, or the message refusing it.
struct NumberCheck {
  std::wstring number;
  std::wstring refusal;  // empty when accepted
  bool accepted() const { return refusal.empty(); }
};

// The pick-or-type list's check (letters then a digit): trailing blanks go; with `scheduleNumbers`
// (new-number mode) a number already in the schedule is refused unless it sits at `selectedRow`,
// the position of the row the user has selected (the opening's own number).
NumberCheck checkListNumber(std::wstring number, const WildcardMatch& match,
                            const std::vector<std::wstring>* scheduleNumbers = nullptr, int selectedRow = -1);

// The renumbering dialog's check of an edited new number in the chosen format; format 0
// upper-cases first.
NumberCheck checkNewNumber(std::wstring number, NumberFormat format, const WildcardMatch& match);

// Position of the first number equal to `number` (exact, case counts), -1 when none.
int positionOf(const std::vector<std::wstring>& numbers, std::wstring_view number);

// Combined door and window blocks: "$PCB" + three digits + "-" + wall thickness (three base-36
// digits) + width (four base-36 digits), in tenths of a millimetre.
inline constexpr const wchar_t* kCombinedBlockPattern = L"$PCB###-*";
struct CombinedSizes {
  double wallThickness = 0, width = 0;
};
// Both sizes in drawing units for the drawing's INSUNITS (4 mm, 5 cm, 6 m; others unchanged).
CombinedSizes decodeCombinedName(std::wstring_view name, int insunits);

}  // namespace doorwin
