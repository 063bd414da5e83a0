// The statements as PostgreSQL is given them: the suite's sorts with SQLite's place for absent
// values, LIKE as SQLite matches, and nothing else touched.
#include <gtest/gtest.h>

#include "pg_dialect.h"
#include "platform/codepage.h"

namespace {

TEST(PgDialect, SortsAndLikeAreWrittenAsSqliteMeansThem) {
  struct Case {
    const wchar_t* sqlite;
    const wchar_t* postgres;
  } cases[] = {
      {L"select dir,client,project from project where dir <> '' and dir <> 'DBF_Ver' order by client",
       L"select dir,client,project from project where dir <> '' and dir <> 'DBF_Ver' order by client nulls first"},
      {L"select file from drawing where scale>=0 order by scale DESC ;", L"select file from drawing where scale>=0 order by scale DESC nulls last"},
      {L"select file from drawing ORDER  BY\tfile asc", L"select file from drawing ORDER  BY\tfile asc nulls first"},
      {L"select a from t order by a nulls last", L"select a from t order by a nulls last"},
      {L"select a from t order by t.a", L"select a from t order by t.a"},
      {L"select a from t order by a, b", L"select a from t order by a, b"},
      {L"select a from t where b = 'order by a'", L"select a from t where b = 'order by a'"},
      {L"select a from t reorder by a", L"select a from t reorder by a"},
      {L"select dir from project where dir like 'C:\\job\\%'", L"select dir from project where dir ilike 'C:\\job\\%' escape ''"},
      {L"select dir from project where dir NOT LIKE 'O''Brien'", L"select dir from project where dir NOT ilike 'O''Brien' escape ''"},
      {L"select dir from project where dir like client", L"select dir from project where dir ilike client"},
      {L"insert into project values('like','a like b','')", L"insert into project values('like','a like b','')"},
      {L"select unlike, likely from t", L"select unlike, likely from t"},
      {L"select a from t where a like 'open", L"select a from t where a ilike 'open"},
      {L"", L""},
  };
  for (auto& c : cases) EXPECT_EQ(plat::utf8(tray::postgresStatement(c.sqlite)), plat::utf8(c.postgres)) << plat::utf8(c.sqlite);
  // A long statement is one pass, not a deep recursion.
  std::wstring longOne = L"select a from t where b like '" + std::wstring(200000, L' ') + L"' order by" +
                         std::wstring(200000, L' ') + L"a";
  EXPECT_EQ(tray::postgresStatement(longOne).size(), longOne.size() + 1 + 10 + 12);  // i, escape, nulls
}

}  // namespace
