// Drawings saved and opened as DXF: a round trip through our own reader, the real files of other
// programs, ezdxf (Debian's python3-ezdxf) reading what we write and auditing it, damaged files
// refused with their line, and DWGNAME, DWGPREFIX and DWGTITLED following the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "drawing_files.h"
#include "host/acdb.h"
#include "host/document.h"
#include "host/preview.h"
#include "platform/dc.h"
#include "testing.h"

namespace {

// Folder of real DXF files from other programs, taken beside the source directory's parent;
// RealFilesOfOtherProgramsOpen skips when it is absent.
std::filesystem::path fixtures() {
  return std::filesystem::path(KORA_SOURCE_DIR).parent_path() / "shared" / "fixtures" / "dxf";
}

class DrawingFiles : public kctest::HostTest {
 protected:
  DrawingFiles() : HostTest(false) {}
  // Every test starts from the same drawing: a closed two-vertex LWPOLYLINE whose bulges of 1.0
  // make two half circles (a circle of diameter 10) carrying K_Area extended data, a block 面積 with
  // one ATTDEF, an INSERT of it with its ATTRIB, a 3D POLYLINE, an ARC, and INSUNITS 5.
  void SetUp() override {
    HostTest::SetUp();
    // The application is registered first so that the entmake below can carry extended data under
    // its name.
    acdbRegApp(L"K_Area");
    eval(L"(entmake '((0 . \"LWPOLYLINE\") (90 . 2) (70 . 1) (10 -5.0 0.0) (42 . 1.0) (10 5.0 0.0) (42 . 1.0)"
         L" (-3 (\"K_Area\" (1005 . \"2A\") (1000 . \"客廳\")))))");
    // The block definition is made before the INSERT that names it.
    eval(L"(entmake '((0 . \"BLOCK\") (2 . \"面積\") (10 0.0 0.0 0.0)))"
         L"(entmake '((0 . \"ATTDEF\") (10 0.0 0.0 0.0) (40 . 2.5) (1 . \"\") (3 . \"面積\") (2 . \"AREA\")))"
         L"(entmake '((0 . \"ENDBLK\")))");
    eval(L"(entmake '((0 . \"INSERT\") (2 . \"面積\") (66 . 1) (10 1.0 2.0 0.0)))"
         L"(entmake '((0 . \"ATTRIB\") (10 0.0 0.0 0.0) (40 . 2.5) (1 . \"面積=8.17坪\") (2 . \"AREA\")))"
         L"(entmake '((0 . \"SEQEND\")))");
    // Flag 8 makes it a 3D polyline, so the second vertex keeps its z of 12 and the round trip
    // must bring that z back.
    eval(L"(entmake '((0 . \"POLYLINE\") (70 . 8)))(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0)))"
         L"(entmake '((0 . \"VERTEX\") (10 3.0 4.0 12.0)))(entmake '((0 . \"SEQEND\")))");
    // The end angle of 1.5 is in radians; the file holds degrees, and the reader multiplies by
    // pi/180 to turn it back into 1.5.
    eval(L"(entmake '((0 . \"ARC\") (10 0.0 0.0 0.0) (40 . 3.0) (50 . 0.0) (51 . 1.5)))");
    eval(L"(setvar \"INSUNITS\" 5)");
  }

  // Every entity of the current drawing as entget shows it with its extended data, names and
  // owners left out (they are per session).
  std::wstring drawing() {
    // Walks from the first entity with entnext, collecting each entget with all applications'
    // extended data. It needs vl-remove-names, which defineRemoveNames must have defined in the
    // current document.
    return show(L"(progn (setq e (entnext) out nil)"
                L"(while e (setq out (cons (vl-remove-names (entget e '(\"*\"))) out) e (entnext e))) (reverse out))");
  }
  void defineRemoveNames() {
    eval(L"(defun vl-remove-names (l / r) (foreach g l (if (not (member (car g) '(-1 330))) (setq r (cons g r)))) (reverse r))");
  }
  // The host path behind the emulated machine's C: drive; the tests write files here and open them
  // as "C:\\name".
  std::filesystem::path hostFile(const char* name) { return machine_->driveC() / name; }
};

TEST_F(DrawingFiles, SaveAndOpenKeepEverything) {
  defineRemoveNames();
  std::wstring before = drawing();
  // For each release, SAVEAS takes the release and then a name without extension; ".dwg" is added,
  // so DWGNAME reads "plan.dwg".
  for (const wchar_t* release : {L"2018", L"2000"}) {
    SCOPED_TRACE(release);
    eval(std::wstring(L"(command \"SAVEAS\" \"") + release + L"\" \"C:\\\\plan\")");
    EXPECT_EQ(show(L"(list (getvar \"DWGNAME\") (getvar \"DWGPREFIX\") (getvar \"DWGTITLED\"))"),
              L"(\"plan.dwg\" \"C:\\\\\" 1)");
    eval(L"(command \"OPEN\" \"C:\\\\plan.dwg\")");
    // OPEN made a new document, in which the helper is not yet defined.
    defineRemoveNames();
    // OPEN keeps the old document, so there are two; closing the opened one brings the count back
    // to one for the next release.
    EXPECT_EQ(session().documents().size(), 2u);
    EXPECT_EQ(drawing(), before);
    EXPECT_EQ(show(L"(list (getvar \"INSUNITS\") (getvar \"DWGNAME\") (cdr (assoc 2 (tblsearch \"BLOCK\" \"面積\"))))"),
              L"(5 \"plan.dwg\" \"面積\")");
    session().closeDocument(session().current());
  }
}

TEST_F(DrawingFiles, EzdxfReadsWhatWeWriteAndWeReadWhatItWrites) {
  // The test is skipped rather than failed when ezdxf cannot be imported.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0) GTEST_SKIP() << "python3-ezdxf is not installed";
  eval(L"(command \"SAVEAS\" \"C:\\\\plan.dwg\")");
  // The script audits our file and prints four things: the number of audit errors, the model-space
  // types, the polyline's K_Area data and the insert's attributes. It then prints INSUNITS and
  // saves the file again as back.dxf for us to read.
  std::string script = "import ezdxf,sys\n"
                       "doc = ezdxf.readfile(sys.argv[1])\n"
                       "a = doc.audit()\n"
                       "msp = doc.modelspace()\n"
                       "pl = msp.query('LWPOLYLINE')[0]\n"
                       "ins = msp.query('INSERT')[0]\n"
                       "print(len(a.errors), [e.dxftype() for e in msp], pl.get_xdata('K_Area'),\n"
                       "      [(t.dxf.tag, t.dxf.text) for t in ins.attribs], doc.header['$INSUNITS'])\n"
                       "doc.saveas(sys.argv[2])\n";
  std::ofstream(hostFile("check.py")) << script;
  std::string command = "/usr/bin/python3 " + hostFile("check.py").string() + " " + hostFile("plan.dwg").string() + " " +
                        hostFile("back.dxf").string() + " > " + hostFile("out.txt").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(hostFile("out.txt"));
  std::string line;
  std::getline(in, line);
  // Zero audit errors and four model-space entities in the order they were made; VERTEX, ATTRIB
  // and SEQEND are not listed, as they belong to their parents.
  EXPECT_EQ(line, "0 ['LWPOLYLINE', 'INSERT', 'POLYLINE', 'ARC'] [DXFTag(1005, '2A'), DXFTag(1000, '客廳')] [('AREA', '面積=8.17坪')] 5");
  eval(L"(command \"OPEN\" \"C:\\\\back.dxf\")");
  // The first entnext is the LWPOLYLINE, the second the INSERT, and the third its ATTRIB, whose
  // group 1 is the attribute text.
  EXPECT_EQ(show(L"(cdr (assoc 1 (entget (entnext (entnext (entnext))))))"),
            L"\"面積=8.17坪\"");
}

TEST_F(DrawingFiles, RealFilesOfOtherProgramsOpen) {
  if (!std::filesystem::exists(fixtures())) GTEST_SKIP() << "no fixtures beside the checkout";
  struct Case {
    const char* file;
    const wchar_t* check;  // a LISP expression and its value
    const wchar_t* value;
  } cases[] = {
      {"ASCII_R12.dxf", L"(cdr (assoc 0 (entget (entnext))))", L"\"INSERT\""},
      {"POLI-ALL210_12.DXF", L"(cdr (assoc 0 (entget (entnext))))", L"\"POLYLINE\""},
      {"cc_dxflib.dxf", L"(getvar \"DWGTITLED\")", L"1"},
      {"plan_big5_r12.dxf", L"(cdr (assoc 2 (tblsearch \"LAYER\" \"牆\")))", L"\"牆\""},
      {"plan_big5_r2000.dxf", L"(getvar \"INSUNITS\")", L"5"},
      {"text_alignments.dxf", L"(cdr (assoc 0 (entget (entnext))))", L"\"LINE\""},
      {"MODEL.dxf", L"(getvar \"DWGTITLED\")", L"1"},
      {"multi_insert_with_attribs.dxf", L"(getvar \"DWGTITLED\")", L"1"},
      {"dxf_unicode.dxf", L"(getvar \"DWGTITLED\")", L"1"},
      {"colors.dxf", L"(getvar \"DWGTITLED\")", L"1"},
      {"text.dxf", L"(getvar \"DWGTITLED\")", L"1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The file is copied into the emulated C: drive so that openDrawing finds it by its Windows
    // path.
    std::filesystem::copy_file(fixtures() / c.file, hostFile(c.file), std::filesystem::copy_options::overwrite_existing);
    std::wstring name(c.file, c.file + std::strlen(c.file));
    std::wstring error;
    // openDrawing is called directly so that a failure returns its message in error instead of on
    // the command line.
    host::Document* doc = host::openDrawing(L"C:\\" + name, error);
    ASSERT_TRUE(doc) << std::string(error.begin(), error.end());
    EXPECT_EQ(show(c.check), c.value);
    // Each file is closed again so that the documents do not pile up over the cases.
    session().closeDocument(*doc);
  }
  // the Big5 room text of the release-12 plan reads as it was written
  std::filesystem::copy_file(fixtures() / "plan_big5_r2000.dxf", hostFile("big5.dxf"));
  std::wstring error;
  ASSERT_TRUE(host::openDrawing(L"C:\\big5.dxf", error));
  // Gathers the text of every TEXT entity; the room's words must appear in it as one run.
  EXPECT_NE(show(L"(progn (setq e (entnext) t nil) (while e (if (= (cdr (assoc 0 (entget e))) \"TEXT\") "
                 L"(setq t (cons (cdr (assoc 1 (entget e))) t))) (setq e (entnext e))) t)")
                .find(L"客廳 面積 8.17坪"),
            std::wstring::npos);
}

TEST_F(DrawingFiles, DamagedFilesAreRefusedWithTheirLine) {
  struct Case {
    const char* bytes;
    const wchar_t* message;
  } cases[] = {
      {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n", L"第 7 行：檔案在群組中結束"},
      {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n", L"第 6 行：檔案在區段 ENTITIES 中結束"},
      {"  0\nSECTION\n  2\nENTITIES\nxx\nLINE\n  0\nENDSEC\n", L"第 5 行：此處應為群組碼"},
      {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nabc\n  0\nENDSEC\n", L"第 8 行：此處應為數字"},
      {"AC1032\0\0\0", L"這是 DWG 圖檔"},
  };
  // Checked at the end: no refused OPEN leaves a document behind.
  std::size_t before = session().documents().size();
  for (const Case& c : cases) {
    std::ofstream(hostFile("bad.dwg"), std::ios::binary) << c.bytes;
    takeOutput();
    session().evaluate(L"(command \"OPEN\" \"C:\\\\bad.dwg\")");
    std::wstring out = takeOutput();
    // The message must name the file as well as the fault.
    EXPECT_NE(out.find(L"C:\\bad.dwg"), std::wstring::npos) << c.bytes;
    EXPECT_NE(out.find(c.message), std::wstring::npos) << out;
  }
  EXPECT_EQ(session().documents().size(), before);
}

// Cuts the saved file every 37 bytes up to the preview. Each cut must either open as a whole new
// document or fail with a line number. A cut just after an ENDSEC can open, because a file without
// EOF is accepted.
TEST_F(DrawingFiles, AFileCutAnywhereOpensWholeOrNotAtAll) {
  eval(L"(command \"SAVEAS\" \"2000\" \"C:\\\\plan.dxf\")");
  std::ifstream in(hostFile("plan.dxf"), std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  std::size_t end = all.find("THUMBNAILIMAGE");  // the preview is long and plain
  for (std::size_t cut = 1; cut < end; cut += 37) {
    std::ofstream(hostFile("cut.dxf"), std::ios::binary) << all.substr(0, cut);
    std::wstring error;
    std::size_t before = session().documents().size();
    host::Document* doc = host::openDrawing(L"C:\\cut.dxf", error);
    EXPECT_EQ(session().documents().size(), before + (doc ? 1 : 0));
    if (doc) session().closeDocument(*doc);
    else EXPECT_NE(error.find(L" 行："), std::wstring::npos) << cut;
  }
}

// QSAVE writes over plan.dwg; the extra LINE must make the file larger, showing that the new
// drawing replaced the old text.
TEST_F(DrawingFiles, QsaveReplacesTheFileWhole) {
  eval(L"(command \"SAVEAS\" \"C:\\\\plan.dwg\")");
  auto size = std::filesystem::file_size(hostFile("plan.dwg"));
  eval(L"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 1.0 0.0)))(command \"QSAVE\")");
  EXPECT_GT(std::filesystem::file_size(hostFile("plan.dwg")), size);
  // the preview is there for the drawing lists
  std::ifstream in(hostFile("plan.dwg"));
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(all.find("THUMBNAILIMAGE"), std::string::npos);
}

// The preview a save writes is the one the drawing lists show, in either release.
TEST_F(DrawingFiles, SavedDrawingShowsItsPreview) {
  for (const wchar_t* release : {L"2018", L"2000"}) {
    SCOPED_TRACE(release);
    eval(std::wstring(L"(command \"SAVEAS\" \"") + release + L"\" \"C:\\\\plan\")");
    // A green canvas, so that the black and white pixels counted can come only from the preview.
    plat::Bitmap canvas(200, 200, plat::rgb(0, 128, 0));
    plat::DC dc(canvas);
    ASSERT_TRUE(acdbDisplayPreviewFromDwg(L"C:\\plan.dwg", dc, {0, 0, 200, 200}));
    int black = 0, white = 0;
    for (plat::Color c : canvas.pixels()) {
      black += c == plat::rgb(0, 0, 0);
      white += c == plat::rgb(255, 255, 255);
    }
    EXPECT_GT(black, 100);  // the drawn curves
    EXPECT_GT(white, 10000);  // the paper around them
  }
}

}  // namespace
