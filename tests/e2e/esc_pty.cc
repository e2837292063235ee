// quillo on a pseudo-terminal: the Esc abort with keys typed ahead, while
// the help file comes slowly and before the web page is written, an arrow
// key whose bytes come apart, a normal end, SIGTERM, and a run in the
// background of the terminal. The help file is a FIFO, so the test decides
// when quillo gets its lines: keys typed before the first line is written
// are all waiting when the scan begins.
//
//   quillo_e2e_pty QUILLO CASE
//
// Exits 0 when the case passes, 1 with a message when it fails.

#include <dirent.h>

#include "pty_session.h"

namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

void WriteFifo(const std::string& path, const std::string& text) {
  const int fd = OpenFifoWriter(path);
  WriteAll(fd, text);
  if (fd >= 0) close(fd);
}

std::string Repeat(const std::string& text, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += text;
  return all;
}

// Waits until process pid waits for the rest of an escape sequence: a poll
// of the terminal alone (one descriptor; the wait for the help file polls
// two) for 50 ms. Where the system does
// not show a process's system call, a pause of 20 ms instead.
void WaitInSequenceWait(pid_t pid) {
  for (int i = 0; i < 2000; ++i) {
    std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
    if (!call.is_open()) return Pause(20);
    long number = -1;
    std::string fds, count, timeout;
    if (call >> number >> fds >> count >> timeout) {
#ifdef SYS_poll
      if (number == SYS_poll && count == "0x1" && timeout == "0x32") return;
#endif
      // ppoll gives its time by address: one descriptor is the terminal's.
      if (number == SYS_ppoll && count == "0x1") return;
    }
    Pause(1);
  }
  Fail("quillo did not come to wait for the rest of an escape sequence");
}

// The run's directory holds the help FIFO and nothing else: no output, no
// file of the run's own.
void ExpectOnlyTheFifo(const std::string& dir) {
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) return Fail("cannot list " + dir);
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name != "help.fifo") Fail(name + " was left behind");
  }
  closedir(listing);
}

// The include file of a run ended by an Esc in topic Two: the lines of
// topics One and Two.
void ExpectIdsOfOneAndTwo(const std::string& dir) {
  const std::string ids = ReadFile(dir + "/ids.h");
  if (ids != "#define H_One    1\r\n#define H_Two    2\r\n") Fail("include file holds: " + ids);
}

void ExpectExit(int status, int code, const std::string& screen) {
  if (!WIFEXITED(status) || WEXITSTATUS(status) != code) {
    Fail(Describe(status) + ", expected exit " + std::to_string(code) +
         "; the terminal showed: " + screen);
  }
}

// Starts quillo on a help FIFO in dir and writes text into it; returns the
// FIFO's writing end once quillo has taken the text.
int HelpTaken(PtySession& run, const std::string& dir, const std::string& text,
              const StartOptions& options = {}) {
  const int help = OpenFifoWriter(StartOnFifo(run, dir, options));
  WriteAll(help, text);
  WaitTaken(run.pid(), help);
  return help;
}

// The help file's end (its FIFO closed), then the run's: exit status code,
// and the terminal as it was.
void ExpectEndAfterHelp(PtySession& run, int help, int code) {
  if (help >= 0) close(help);
  ExpectExit(run.Wait(), code, run.screen());
  run.ExpectRestored("after Esc");
}

// The run's end while its help file stays open (the FIFO is closed after
// it): exit status code, and the terminal as it was.
void ExpectEndWhileHelpOpen(PtySession& run, int help, int code) {
  const int status = run.Wait();
  if (help >= 0) close(help);
  ExpectExit(status, code, run.screen());
  run.ExpectRestored("after Esc");
}

// Keys typed ahead are taken one per help line: 61 keys (an arrow key and
// a function key among them, each one key) let lines 1 to 61 through, and
// the Esc after them ends the run before line 62.
void EscTypedAhead(const std::string& quillo, const std::string& dir) {
  PtySession run(quillo);
  const std::string fifo = StartOnFifo(run, dir);
  run.Type(Repeat("k", 30) + "\x1b[A" + Repeat("j", 29) + "\x1bOP" + "\x1b" + "q");
  // Line 1 begins topic One, 59 text lines fill page 1 (it is printed)
  // and go on on page 2, line 61 begins topic Two, line 62 would begin
  // topic Three.
  WriteFifo(fifo, "*B1,One\n" + Repeat("text\n", 59) + "*B2,Two\n*B3,Three\nmore\n*E\n");
  const int status = run.Wait();
  ExpectExit(status, 0, run.screen());
  run.ExpectRestored("after Esc");
  ExpectIdsOfOneAndTwo(dir);
  const std::string manual = ReadFile(dir + "/man.doc");
  if (Count(manual, "\x0C") != 1) Fail("the manual should hold exactly page 1");
  if (manual.find("INDEX") != std::string::npos) Fail("the manual has an index page");
  if (manual.find("Two") != std::string::npos) Fail("the page in progress was printed");
}

// The help file comes topic by topic, and quillo handles each line as it
// arrives: an Esc typed once the second topic has been taken ends the run
// with both topics in the include file. The key is polled before each line
// is read, so the line quillo waits for when the key comes is still
// handled: a blank line between topics, dropped; the Esc ends the run
// before the third topic's first line.
void EscWhileTheHelpFileComesSlowly(const std::string& quillo, const std::string& dir) {
  PtySession run(quillo);
  const std::string fifo = StartOnFifo(run, dir);
  const int help = OpenFifoWriter(fifo);
  for (const char* topic : {"*B1,One\ntext of one\n*E\n", "*B2,Two\ntext of two\n*E\n"}) {
    WriteAll(help, topic);
    WaitTaken(run.pid(), help);
  }
  run.Type("\x1b");
  WriteAll(help, "\n*B3,Three\ntext of three\n*E\n");
  ExpectEndAfterHelp(run, help, 0);
  ExpectIdsOfOneAndTwo(dir);
  if (ReadFile(dir + "/man.doc").find("INDEX") != std::string::npos) Fail("an index page");
}

// Pages go to the manual while the run goes on: an Esc after many pages
// leaves every page printed before it, whole, and nothing of the page in
// progress. The manual is then what a run to the end writes up to the end
// of one of its pages.
void EscAfterManyPages(const std::string& quillo, const std::string& dir) {
  const std::string text =
      "*B1,One\n" + Repeat("a line of text, one of many that fill page after page\n", 4000);
  {
    // The whole help file, for a run to the end.
    FILE* whole = std::fopen((dir + "/whole.hlp").c_str(), "wb");
    if (whole == nullptr) return Fail("cannot write whole.hlp");
    std::fputs((text + "*B2,Two\nmore\n*E\n").c_str(), whole);
    std::fclose(whole);
  }
  setenv("SOURCE_DATE_EPOCH", "699804429", 1);
  const std::string command = "cd '" + dir + "' && '" + quillo +
                              "' whole.hlp whole.h whole.doc I TITLE </dev/null >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return Fail("the run to the end failed");
  const std::string whole = ReadFile(dir + "/whole.doc");

  PtySession run(quillo);
  const int help = HelpTaken(run, dir, text);
  run.Type("\x1b");
  WriteAll(help, "*B2,Two\nmore\n*E\n");
  ExpectEndAfterHelp(run, help, 0);
  const std::string manual = ReadFile(dir + "/man.doc");
  if (Count(manual, "\x0C") < 60) {
    Fail("the manual holds " + std::to_string(Count(manual, "\x0C")) +
         " pages, not the 60 and more printed");
  }
  if (manual.empty() || manual.back() != '\x0C') Fail("the manual does not end with a whole page");
  if (whole.compare(0, manual.size(), manual) != 0) {
    Fail("the manual is not the start of the run to the end's manual");
  }
}

// While quillo waits for the next line of a help file whose writer is
// silent, it also watches the keyboard: an Esc then ends the run at once,
// with the outputs of an Esc between two lines, though no more of the help
// file ever comes (the writer keeps it open until the run has ended).
void EscWhileTheHelpFileIsSilent(const std::string& quillo, const std::string& dir) {
  PtySession run(quillo);
  const int help = HelpTaken(run, dir, "*B1,One\ntext of one\n*E\n*B2,Two\ntext of two\n");
  run.Type("x\x1b");
  ExpectEndWhileHelpOpen(run, help, 0);
  ExpectIdsOfOneAndTwo(dir);
  if (ReadFile(dir + "/man.doc").find("INDEX") != std::string::npos) Fail("an index page");
}

// An Esc while an output cannot be written (the include file on a full
// device): the abort checks what it wrote, says so and fails (status 1),
// and leaves no file of its own.
void EscWithAWriteError(const std::string& quillo, const std::string& dir) {
  PtySession run(quillo);
  StartOptions full;
  full.include = "/dev/full";
  const int help = HelpTaken(run, dir, "*B1,One\ntext of one\n*E\n", full);
  run.Type("\x1b");
  ExpectEndWhileHelpOpen(run, help, 1);
  if (run.screen().find("Error writing /dev/full: No space left on device") == std::string::npos) {
    Fail("no write error shown: " + run.screen());
  }
  ExpectOnlyTheFifo(dir);
}

// An Esc after more than a hundred warnings: the run shows the first
// hundred and no count of the rest (a run that is aborted sums nothing up),
// and with --quiet none at all; either way the abort keeps what was
// written, status 0.
void EscAfterManyWarnings(const std::string& quillo, const std::string& dir) {
  for (const bool quiet : {false, true}) {
    PtySession run(quillo);
    StartOptions options;
    options.quiet = quiet;
    // Each line is longer than the manual's line: a warning each.
    const int help =
        HelpTaken(run, dir, "*B1,One\n" + Repeat(std::string(100, 'x') + "\n", 150), options);
    run.Type("\x1b");
    ExpectEndWhileHelpOpen(run, help, 0);
    const size_t shown = Count(run.screen(), ": warning: text is cut at the line width");
    if (shown != (quiet ? 0u : 100u)) {
      Fail(std::string(quiet ? "--quiet: " : "") + std::to_string(shown) + " warnings shown");
    }
    if (run.screen().find("more warnings not shown") != std::string::npos) {
      Fail("a count of the warnings not shown after the abort");
    }
    if (ReadFile(dir + "/ids.h") != "#define H_One    1\r\n") Fail("include file");
    std::remove((dir + "/ids.h").c_str());
    std::remove((dir + "/man.doc").c_str());
    std::remove((dir + "/help.fifo").c_str());
  }
}

// The web page is written only once the whole help file has been read:
// an Esc in the middle leaves no page, and no file of its own beside it.
void EscBeforeThePage(const std::string& quillo, const std::string& dir) {
  PtySession run(quillo);
  StartOptions html;
  html.html = true;
  html.manual = "page.html";
  const int help = HelpTaken(run, dir, "*B1,One\ntext of one\n*E\n", html);
  run.Type("\x1b");
  WriteAll(help, "\n*B2,Two\ntext of two\n*E\n");
  ExpectEndAfterHelp(run, help, 0);
  ExpectOnlyTheFifo(dir);
}

// An Esc while the PDF is drawn: the pages drawn so far, whole, with the
// bookmark of the topic begun on them and no index, are put in place as a
// complete PDF; status 0, and no file of the run's left beside it.
void EscWhileThePdfIsDrawn(const std::string& quillo, const std::string& dir) {
  PtySession run(quillo);
  StartOptions pdf;
  pdf.pdf = true;
  pdf.manual = "manual.pdf";
  const int help = HelpTaken(
      run, dir,
      "*B1,One\n" + Repeat("a line of text, one of many that fill page after page\n", 4000), pdf);
  run.Type("\x1b");
  WriteAll(help, "*B2,Two\nmore\n*E\n");
  ExpectEndAfterHelp(run, help, 0);
  const std::string pdfBytes = ReadFile(dir + "/manual.pdf");
  if (pdfBytes.compare(0, 5, "%PDF-") != 0) Fail("manual.pdf is no PDF");
  if (pdfBytes.size() < 6 || pdfBytes.compare(pdfBytes.size() - 6, 6, "%%EOF\n") != 0) {
    Fail("manual.pdf does not end as a PDF ends");
  }
  // cairo writes each page as "<< /Type /Page % n", the pages' tree as
  // "/Type /Pages".
  if (Count(pdfBytes, "/Type /Page %") < 60) {
    Fail("manual.pdf holds " + std::to_string(Count(pdfBytes, "/Type /Page %")) +
         " pages, not the 60 and more drawn");
  }
  // The bookmarks' titles in UTF-16: "One (1)", and no "Index".
  if (Count(pdfBytes, "/Title <FEFF004F006E00650020002800310029>") != 1)
    Fail("no bookmark for One");
  if (pdfBytes.find("<FEFF0049006E006400650078>") != std::string::npos) Fail("a bookmark Index");
  unlink((dir + "/manual.pdf").c_str());
  ExpectOnlyTheFifo(dir);
}

// An arrow key whose "[A" comes while quillo waits for it after its ESC is
// an arrow key, not Esc: the run goes on. An ESC that nothing follows is Esc
// once the wait for its sequence is over.
void ArrowKeyComingApart(const std::string& quillo, const std::string& dir) {
  PtySession run(quillo);
  const int help = HelpTaken(run, dir, "*B1,One\n");
  // The ESC waits for the next line; the poll after that line finds it
  // alone and waits for the rest.
  run.Type("\x1b");
  WriteAll(help, "text\n");
  // quillo reads the ESC and waits for the rest of its sequence: then the
  // rest comes, within the wait.
  WaitInSequenceWait(run.pid());
  run.Type("[A");
  WriteAll(help, "*B2,Two\n");
  WaitTaken(run.pid(), help);
  run.Type("\x1b");
  WriteAll(help, "\n*B3,Three\n");
  ExpectEndAfterHelp(run, help, 0);
  ExpectIdsOfOneAndTwo(dir);
}

// Without a key the run goes to its end: the index, status 0, the
// terminal as it was.
void NormalEnd(const std::string& quillo, const std::string& dir) {
  PtySession run(quillo);
  const std::string fifo = StartOnFifo(run, dir);
  WriteFifo(fifo, "*B1,One\ntext\n*E\n");
  ExpectExit(run.Wait(), 0, run.screen());
  run.ExpectRestored("after the run");
  if (ReadFile(dir + "/ids.h") != "#define H_One    1\r\n") Fail("include file");
  const std::string manual = ReadFile(dir + "/man.doc");
  if (Count(manual, "\x0C") != 2 || manual.find("INDEX") == std::string::npos) {
    Fail("the manual should hold a page of text and the index page");
  }
}

// SIGTERM while quillo waits for its help file: the terminal is put back
// and the signal ends the process.
void Terminated(const std::string& quillo, const std::string& dir) {
  PtySession run(quillo);
  const std::string fifo = StartOnFifo(run, dir);
  kill(run.pid(), SIGTERM);
  const int status = run.Wait();
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGTERM) {
    Fail(Describe(status) + ", expected SIGTERM");
  }
  run.ExpectRestored("after SIGTERM");
}

// A run in the background of the terminal, with keys waiting, is neither
// stopped nor aborted, and leaves the terminal alone.
void Background(const std::string& quillo, const std::string& dir) {
  std::ofstream(dir + "/help.asc", std::ios::binary) << "*B1,One\ntext\n*E\n";
  PtySession run(quillo);
  run.Type("\x1b\x1b\n");
  StartOptions background;
  background.background = true;
  run.Start(dir, "help.asc", background);
  const int status = run.Wait();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Fail(WIFEXITED(status) && WEXITSTATUS(status) == 2 ? "the background job was stopped"
                                                       : "the background job failed");
  }
  run.ExpectRestored("(never changed)");
  if (ReadFile(dir + "/ids.h") != "#define H_One    1\r\n") Fail("include file");
  if (ReadFile(dir + "/man.doc").find("INDEX") == std::string::npos) Fail("no index page");
}

}  // namespace

int main(int argc, char** argv) {
  return PtyTestMain(argc, argv,
                     {{"esc", EscTypedAhead},
                      {"esc_slow_help", EscWhileTheHelpFileComesSlowly},
                      {"esc_html", EscBeforeThePage},
                      {"esc_pdf", EscWhileThePdfIsDrawn},
                      {"esc_silent_help", EscWhileTheHelpFileIsSilent},
                      {"esc_write_error", EscWithAWriteError},
                      {"esc_many_warnings", EscAfterManyWarnings},
                      {"esc_many_pages", EscAfterManyPages},
                      {"split_arrow", ArrowKeyComingApart},
                      {"normal", NormalEnd},
                      {"sigterm", Terminated},
                      {"background", Background}});
}
