// The LISP engine on a program's typical work, beside the same work in GNU Guile in the same run:
// walking 10 000 entities with entget and assoc, vl-sort of 100 000 reals, and string building.
// Each benchmark reports "guile_ms" (Guile's processor time for one round, measured by Guile
// itself after it has compiled the program) and "ratio" (our processor time over Guile's). Guile is optional: without
// it the benchmarks run and the ratio is left out. The goal is a ratio within 2.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "host/session.h"
#include "installed_machine.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEntities = 10000;
constexpr int kReals = 100000;
constexpr int kStrings = 20000;

// The same three jobs in Scheme, each timed over several rounds; prints "name seconds-per-round".
constexpr const char* kGuileProgram = R"scm(
(define (lcg n) (modulo (+ (* n 1103515245) 12345) 2147483648))
(define entities
  (let loop ((i 0) (seed 1) (acc '()))
    (if (= i 10000) (list->vector (reverse acc))
        (let ((s (lcg seed)))
          (loop (+ i 1) s (cons (list i (/ (modulo s 100000) 10.0) (/ (modulo (lcg s) 100000) 10.0)
                                      (if (even? i) "WALL" "DOOR")) acc))))))
;; what entget hands a program: the entity's groups as an association list
(define (entget e)
  (let ((x (cadr e)) (y (caddr e)))
    (list (cons -1 (car e)) (cons 0 "LINE") (cons 330 1) (cons 5 (number->string (car e) 16))
          (cons 100 "AcDbEntity") (cons 67 0) (cons 8 (cadddr e)) (cons 100 "AcDbLine")
          (list 10 x y 0.0) (list 11 (+ x 100.0) y 0.0) (list 210 0.0 0.0 1.0))))
(define (walk)
  (let loop ((i 0) (total 0.0) (layers '()))
    (if (= i 10000) (cons total layers)
        (let ((ed (entget (vector-ref entities i))))
          (loop (+ i 1) (+ total (cadr (assoc 10 ed))) (cons (cdr (assoc 8 ed)) layers))))))
(define reals
  (let loop ((i 0) (seed 7) (acc '()))
    (if (= i 100000) acc
        (let ((s (lcg seed))) (loop (+ i 1) s (cons (/ s 1000.0) acc))))))
(define (sort-reals) (sort reals <))
(define (strings)
  (let loop ((i 0) (acc '()))
    (if (= i 20000) acc
        (loop (+ i 1) (cons (string-append "A" (number->string i) "-" (number->string (* i 1.5))) acc)))))
(define (time-it name thunk rounds)
  (thunk)
  (let ((start (get-internal-run-time)))
    (do ((k 0 (+ k 1))) ((= k rounds)) (thunk))
    (display name) (display " ")
    (display (exact->inexact (/ (- (get-internal-run-time) start) internal-time-units-per-second rounds)))
    (newline)))
(time-it "walk" walk 20)
(time-it "sort" sort-reals 10)
(time-it "strings" strings 20)
)scm";

// Guile's seconds per round for each job; empty when Guile is not installed or fails.
const std::map<std::string, double>& guileTimes() {
  static const std::map<std::string, double> times = [] {
    std::map<std::string, double> out;
    if (std::system("command -v guile >/dev/null 2>&1") != 0) return out;
    fs::path dir = fs::temp_directory_path() / ("kora-guile-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "jobs.scm") << kGuileProgram;
    // Guile compiles the program first; its cache goes to the temporary folder, not the home.
    std::string cmd = "XDG_CACHE_HOME='" + dir.string() + "' guile '" + (dir / "jobs.scm").string() + "' 2>/dev/null";
    if (std::FILE* p = ::popen(cmd.c_str(), "r")) {
      char name[32];
      double seconds;
      while (std::fscanf(p, "%31s %lf", name, &seconds) == 2) out[name] = seconds;
      ::pclose(p);
    }
    fs::remove_all(dir);
    return out;
  }();
  return times;
}

host::Session& session() {
  kcbench::installedMachine();
  static host::Session s(host::SessionOptions{[](std::wstring_view) {}, false});
  return s;
}

// Our engine's jobs, the same as Guile's; the drawing gets its entities once.
constexpr const wchar_t* kSetup = LR"(
(defun lcg (n) (rem (+ (* (rem n 65536) 16807) 12345) 2147483647))
(setq i 0 seed 1)
(repeat 10000
  (setq seed (lcg seed))
  (entmake (list '(0 . "LINE") (cons 8 (if (= (rem i 2) 0) "WALL" "DOOR"))
                 (list 10 (/ (rem seed 100000) 10.0) (/ (rem (lcg seed) 100000) 10.0) 0.0)
                 (list 11 (+ (/ (rem seed 100000) 10.0) 100.0) (/ (rem (lcg seed) 100000) 10.0) 0.0)))
  (setq i (1+ i)))
(defun walk (/ e ed total layers)
  (setq e (entnext) total 0.0)
  (while e
    (setq ed (entget e)
          total (+ total (cadr (assoc 10 ed)))
          layers (cons (cdr (assoc 8 ed)) layers)
          e (entnext e)))
  (cons total layers))
(setq reals nil seed 7)
(repeat 100000 (setq seed (lcg seed) reals (cons (/ seed 1000.0) reals)))
(defun sort-reals () (vl-sort reals '<))
(defun strings (/ i acc)
  (setq i 0)
  (repeat 20000
    (setq acc (cons (strcat "A" (itoa i) "-" (rtos (* i 1.5) 2 2)) acc) i (1+ i)))
  acc)
)";

// The process's processor time: both sides are compared on it, so that a busy machine slows
// neither more than the other.
double cpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

void run(benchmark::State& state, const char* job, const wchar_t* call) {
  host::Session& s = session();
  static bool ready = false;
  if (!ready) {
    s.eval(kSetup);
    ready = true;
  }
  double spent = 0;
  for (auto _ : state) {
    double t0 = cpuSeconds();
    benchmark::DoNotOptimize(s.eval(call));
    spent += cpuSeconds() - t0;
  }
  auto it = guileTimes().find(job);
  if (it == guileTimes().end() || state.iterations() == 0) return;
  double ours = spent / static_cast<double>(state.iterations());
  state.counters["guile_ms"] = it->second * 1000;
  state.counters["ratio"] = ours / it->second;
}

void BM_EntgetAssocWalk(benchmark::State& state) { run(state, "walk", L"(walk)"); }
void BM_VlSortReals(benchmark::State& state) { run(state, "sort", L"(sort-reals)"); }
void BM_StringBuilding(benchmark::State& state) { run(state, "strings", L"(strings)"); }

BENCHMARK(BM_EntgetAssocWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VlSortReals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringBuilding)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
