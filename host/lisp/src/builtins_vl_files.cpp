// Files and folders for LISP programs: the parts of a file name, temporary names, copying,
// deleting, renaming, sizes and times, folder listings and new folders. Every name is a Windows
// path on the machine's drives; a missing file or a refused change answers nil, never an error.
#include <ctime>

#include "objects.h"
#include "platform/files.h"

namespace lisp {

namespace {

using Args = std::span<const Value>;
namespace fs = std::filesystem;

bool isFolder(const std::wstring& path) {
  std::uint32_t attributes = plat::getAttributes(path);
  return attributes != plat::INVALID_FILE_ATTRIBUTES && (attributes & plat::FILE_ATTRIBUTE_DIRECTORY);
}

bool isFile(const std::wstring& path) {
  std::uint32_t attributes = plat::getAttributes(path);
  return attributes != plat::INVALID_FILE_ATTRIBUTES && !(attributes & plat::FILE_ATTRIBUTE_DIRECTORY);
}

// The file name's folder without its last separator: "C:\\a\\b.txt" gives "C:\\a".
Value filenameDirectory(Args a) {
  arity(a, 1, 1);
  plat::PathParts parts = plat::splitPath(strArg(a[0]));
  std::wstring folder = parts.drive + parts.folder;
  if (!parts.folder.empty() && folder.size() > parts.drive.size() + 1) folder.pop_back();
  return Value::string(folder);
}

Value filenameBase(Args a) {
  arity(a, 1, 1);
  return Value::string(plat::splitPath(strArg(a[0])).name);
}

Value filenameExtension(Args a) {
  arity(a, 1, 1);
  std::wstring ext = plat::splitPath(strArg(a[0])).extension;
  return ext.empty() ? Value() : Value::string(ext);
}

// (vl-filename-mktemp [pattern folder extension]): a name no file has yet, "$VL~~" followed by
// a three-digit hex number in the current folder unless the pattern or the folder says otherwise.
// The file is not made.
Value filenameMktemp(Args a) {
  arity(a, 0, 3);
  std::wstring pattern = a.size() > 0 && !a[0].isNil() ? strArg(a[0]) : L"$VL~~";
  plat::PathParts parts = plat::splitPath(pattern);
  std::wstring folder = parts.drive + parts.folder;
  if (a.size() > 1 && !a[1].isNil()) folder = strArg(a[1]);
  if (folder.empty()) folder = plat::currentDirectory();
  if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  std::wstring extension = a.size() > 2 && !a[2].isNil() ? strArg(a[2]) : parts.extension;
  if (!extension.empty() && extension[0] != L'.') extension.insert(0, 1, L'.');
  std::wstring base = parts.name.empty() ? L"$VL~~" : parts.name;
  for (unsigned n = 1; n <= 0xFFFFF; ++n) {
    wchar_t digits[16];
    std::swprintf(digits, 16, L"%03x", n);
    std::wstring name = plat::fullPath(folder + base + digits + extension);
    if (plat::getAttributes(name) == plat::INVALID_FILE_ATTRIBUTES) return Value::string(name);
  }
  return {};
}

// (vl-file-copy from to [append]): the bytes copied, or nil when the source is missing, the
// target exists (without append) or cannot be written.
Value fileCopy(Args a) {
  arity(a, 2, 3);
  const std::wstring& from = strArg(a[0]);
  const std::wstring& to = strArg(a[1]);
  bool append = a.size() == 3 && truthy(a[2]);
  if (!isFile(from)) return {};
  auto info = plat::fileInfo(from);
  if (!append) {
    if (!plat::copyFile(from, to, true)) return {};
    return Value::integer(static_cast<std::int32_t>(info->size));
  }
  std::FILE* in = plat::openFile(from, L"rb");
  std::FILE* out = in ? plat::openFile(to, L"ab") : nullptr;
  std::size_t total = 0;
  if (in && out) {
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) total += std::fwrite(buf, 1, n, out);
  }
  bool ok = in && out && std::fclose(out) == 0;
  if (in) std::fclose(in);
  if (!in || !out || !ok) return {};
  return Value::integer(static_cast<std::int32_t>(total));
}

// (vl-file-systime name): the last-modified time as
// (year month weekday day hour minute second milliseconds); nil for a missing file.
Value fileSystime(Args a) {
  arity(a, 1, 1);
  auto info = plat::fileInfo(strArg(a[0]));
  if (!info || (info->attributes & plat::FILE_ATTRIBUTE_DIRECTORY)) return {};
  std::tm t{};
  localtime_r(&info->lastWrite, &t);
  return Value::makeList({Value::integer(t.tm_year + 1900), Value::integer(t.tm_mon + 1), Value::integer(t.tm_wday),
                          Value::integer(t.tm_mday), Value::integer(t.tm_hour), Value::integer(t.tm_min),
                          Value::integer(t.tm_sec), Value::integer(0)});
}

// (vl-directory-files [folder pattern kind]): names in the folder matching the pattern; kind -1
// lists folders only, 1 files only, anything else both. nil for a missing folder.
Value directoryFiles(Args a) {
  arity(a, 0, 3);
  std::wstring folder = a.size() > 0 && !a[0].isNil() ? strArg(a[0]) : plat::currentDirectory();
  std::wstring pattern = a.size() > 1 && !a[1].isNil() ? strArg(a[1]) : L"*.*";
  std::int32_t kind = a.size() > 2 && !a[2].isNil() ? intArg(a[2]) : 0;
  if (!isFolder(folder)) return {};
  if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  std::vector<Value> names;
  for (const plat::FindData& f : plat::findFiles(folder + pattern)) {
    bool dir = f.attributes & plat::FILE_ATTRIBUTE_DIRECTORY;
    if ((kind == -1 && !dir) || (kind == 1 && dir)) continue;
    names.push_back(Value::string(f.name));
  }
  return Value::makeList(names);
}

}  // namespace

void registerVlFiles() {
  auto def = Interpreter::defineBuiltin;
  auto name = [](Args a) -> const std::wstring& {
    arity(a, 1, 1);
    return strArg(a[0]);
  };
  def(L"vl-filename-directory", [](Interpreter&, Args a) { return filenameDirectory(a); });
  def(L"vl-filename-base", [](Interpreter&, Args a) { return filenameBase(a); });
  def(L"vl-filename-extension", [](Interpreter&, Args a) { return filenameExtension(a); });
  def(L"vl-filename-mktemp", [](Interpreter&, Args a) { return filenameMktemp(a); });
  def(L"vl-file-copy", [](Interpreter&, Args a) { return fileCopy(a); });
  def(L"vl-file-delete", [name](Interpreter&, Args a) {
    const std::wstring& path = name(a);
    return Value::boolean(isFile(path) && plat::deleteFile(path));
  });
  def(L"vl-file-rename", [](Interpreter&, Args a) {
    arity(a, 2, 2);
    return Value::boolean(plat::moveFile(strArg(a[0]), strArg(a[1])));
  });
  def(L"vl-file-size", [name](Interpreter&, Args a) {
    auto info = plat::fileInfo(name(a));
    if (!info) return Value();
    bool dir = info->attributes & plat::FILE_ATTRIBUTE_DIRECTORY;
    return Value::integer(dir ? 0 : static_cast<std::int32_t>(info->size));
  });
  def(L"vl-file-systime", [](Interpreter&, Args a) { return fileSystime(a); });
  def(L"vl-file-directory-p", [name](Interpreter&, Args a) { return Value::boolean(isFolder(name(a))); });
  def(L"vl-directory-files", [](Interpreter&, Args a) { return directoryFiles(a); });
  def(L"vl-mkdir", [name](Interpreter&, Args a) {
    const std::wstring& path = name(a);
    return Value::boolean(!isFolder(path) && plat::createDirectory(path));
  });
}

}  // namespace lisp
