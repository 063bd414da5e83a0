// What the tray changes in a statement before PostgreSQL runs it, so that it answers as SQLite
// does. Only two things of the statements the suite sends differ in meaning between the two:
//  - a sort by one column, "order by <column> [asc|desc]" at the end: SQLite puts absent (null)
//    values first going up and last going down, PostgreSQL the other way round, so the place
//    is written out ("nulls first", "nulls last");
//  - LIKE: SQLite's ignores the case of ASCII letters and has no escape character, so a
//    folder's backslashes are plain characters; it becomes ILIKE (which, on texts that collate
//    "C", folds ASCII letters only) with "escape ''" after a pattern written out.
// Texts between apostrophes are never changed.
#pragma once

#include <string>
#include <string_view>

namespace tray {

std::wstring postgresStatement(std::wstring_view statement);

}  // namespace tray
