/*
 * Formats several documents into one output folder by forking one child per document, with at most
 * options.jobs children running at once. Each child runs the single-document formatter headless;
 * its standard error is a pipe that the parent polls. The parent passes each complete line on to
 * its own standard error, keeps it for the summary, and at end of file reaps the child to take its
 * status. The pids of running children are kept in g_running, so a fatal signal that reaches the
 * parent is passed on to them. At the end the parent returns the worst status by rank and prints a
 * summary naming up to three of the worst runs.
 */
#include "outdir.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "cli/command_line.h"
#include "cli/visible.h"
#include "contents.h"
#include "driver.h"
#include "pc/machine.h"
#include "progress.h"

namespace {

constexpr const char* program = "qxfmt";

// One document's run.
struct Run {
  std::string document;
  std::string output;
  // -1 until the fork succeeds.
  pid_t pid = -1;
  int messages_fd = -1;            // the read end of the run's standard error
  // Bytes read after the last newline, held until their line is ended or the pipe closes.
  std::string partial;             // a message line not yet ended
  std::vector<std::string> lines;  // its messages, without the program's name
  // Stays exit_done until the child is reaped or fails to start.
  int status = exit_done;
  bool ended = false;
};

// The runs going on, for a signal that ends this process to end them too: they then
// remove their unfinished outputs themselves.
volatile pid_t g_running[max_jobs];

// Sends the same signal to each running child and clears the progress line. It then restores the
// default action and raises the signal again, so this process also ends by the signal.
void on_fatal_signal(int sig) {
  // Entries of 0 are empty slots and are skipped.
  for (const volatile pid_t& pid : g_running) {
    if (pid > 0) ::kill(pid, sig);
  }
  take_away_progress_line_in_handler();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// Orders statuses from least to most serious. The final status is then output failure first, then
// any other failing status (such as a wrong command line), then drew messages, then done.
int rank(int status) {
  switch (status) {
    case exit_done:
      return 0;
    case exit_input_drew_messages:
      return 1;
    case exit_output_failed:
      return 3;
    default:
      return 2;
  }
}

// Any status of rank 2 or above is a failure, not just exit_output_failed.
bool failed(const Run& run) { return rank(run.status) >= 2; }

void say(const std::string& text) {
  const std::string line = std::string(program) + ": " + cli::visible(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  // Flushed at once so the line keeps its place among the relayed lines, which are also flushed as
  // they are written.
  std::fflush(stderr);
}

// Every output name once, and none the name of a document: false, said, otherwise.
bool outputs_distinct(const std::vector<Run>& runs) {
  // For "a/x.txt" and "b/x.txt" sent to DIR, both map to DIR/x.prn; the second one found is
  // reported together with the first.
  std::map<std::string, const Run*> taken;
  for (const Run& run : runs) {
    auto [at, fresh] = taken.emplace(run.output, &run);
    if (!fresh) {
      cli::usage_error(program, "'" + at->second->document + "' and '" + run.document +
                                    "' would both be written to '" + run.output + "'");
      return false;
    }
  }
  for (const Run& run : runs) {
    struct stat document {};
    struct stat output {};
    // Device and inode are compared, so a match is found even through a different path or a link.
    // An output that does not exist yet fails stat and passes.
    if (::stat(run.document.c_str(), &document) == 0 && ::stat(run.output.c_str(), &output) == 0 &&
        document.st_dev == output.st_dev && document.st_ino == output.st_ino) {
      cli::usage_error(program, "'" + run.document + "' would be written over itself");
      return false;
    }
  }
  return true;
}

// The child's side: the run of one document, headless, its messages into the pipe, its
// output into its file, its contents file beside it.
[[noreturn]] void run_child(const FormatterOptions& options, const Run& run, int messages,
                            DocumentRun format) {
  // Restores default handling, so a signal ends the child directly instead of running the parent's
  // handler and its kill loop.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, SIG_DFL);
  const int nothing = ::open("/dev/null", O_RDONLY);
  // Standard input comes from /dev/null so no run can wait for input. Standard error becomes the
  // pipe. If either step fails, the child exits with exit_output_failed.
  if (nothing < 0 || ::dup2(nothing, 0) < 0 || ::dup2(messages, 2) < 0) ::_exit(exit_output_failed);
  ::close_range(3, ~0U, 0);
  // A one-document copy. Clearing outdir sends the child down the single-document path, and batch
  // keeps it off the terminal.
  FormatterOptions one = options;
  one.outdir.reset();
  one.documents = {run.document};
  one.document = run.document;
  one.output = run.output;
  one.batch = true;
  set_contents_folder(*options.outdir);
  // pc_exit ends the child with the run's status, so it never returns to the parent's loop.
  pc_exit(format(one));
}

bool start(const FormatterOptions& options, Run* run, DocumentRun format) {
  int pipe_ends[2];
  // O_CLOEXEC stops the ends from leaking through exec. The dup2 copy on descriptor 2 does not
  // carry the flag.
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) return false;
  // Buffered output is flushed before the fork so it is not written twice, once by the parent and
  // once by the child.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_ends[0]);
    run_child(options, *run, pipe_ends[1], format);
  }
  ::close(pipe_ends[1]);
  // The parent has already closed its write end. If it held one, read would never see end of file
  // after the child exits.
  if (pid < 0) {
    ::close(pipe_ends[0]);
    return false;
  }
  run->pid = pid;
  run->messages_fd = pipe_ends[0];
  return true;
}

// A line of the run's standard error, passed on and kept for the summary.
void take_line(Run* run, std::string line, ProgressLine& progress) {
  // The progress line is cleared first so the message is not mixed into it.
  progress.take_away();
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  line.pop_back();
  const std::string own = std::string(program) + ": ";
  // Drops a leading "qxfmt: " from the kept copy, because say() adds the prefix again in the
  // summary.
  if (line.compare(0, own.size(), own) == 0) line.erase(0, own.size());
  run->lines.push_back(std::move(line));
}

// Reads what the run said; true once it has ended (its standard error closed and its
// status taken).
bool read_messages(Run* run, ProgressLine& progress) {
  char buf[4096];
  const ssize_t n = ::read(run->messages_fd, buf, sizeof buf);
  // An interrupted read takes nothing; the next poll brings it back.
  if (n < 0 && errno == EINTR) return false;
  // Reading "a\nb" takes the line "a" and leaves "b" in partial.
  if (n > 0) {
    run->partial.append(buf, static_cast<size_t>(n));
    size_t end;
    while ((end = run->partial.find('\n')) != std::string::npos) {
      std::string line = run->partial.substr(0, end);
      run->partial.erase(0, end + 1);
      take_line(run, std::move(line), progress);
    }
    return false;
  }
  // Any other result, end of file or an error, ends the run here. A last line with no newline is
  // still taken.
  if (!run->partial.empty()) take_line(run, std::move(run->partial), progress);
  ::close(run->messages_fd);
  run->messages_fd = -1;
  int status = 0;
  // Retries the wait until it is not interrupted, so the child is always reaped.
  while (::waitpid(run->pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    run->status = WEXITSTATUS(status);
  } else {
    // A child that did not exit normally counts as an output failure. A line is added naming the
    // signal, with strsignal's text when there is one.
    run->status = exit_output_failed;
    const int sig = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    std::string line = run->document + ": ended by signal " + std::to_string(sig);
    if (const char* name = strsignal(sig)) line.append(" (").append(name).append(")");
    take_line(run, std::string(program) + ": " + line, progress);
  }
  run->ended = true;
  return true;
}

// "200 documents: 190 converted, 8 with messages, 2 failed", and the worst three runs
// with the first thing each said.
void summarize(const std::vector<Run>& runs) {
  size_t clean = 0;
  size_t with_messages = 0;
  size_t failures = 0;
  std::vector<const Run*> worst;
  for (const Run& run : runs) {
    // Each run falls into exactly one of three counts. A run that did not fail but printed lines,
    // or ended with a status other than exit_done (such as drew messages), counts as with
    // messages.
    if (failed(run)) {
      ++failures;
    } else if (!run.lines.empty() || run.status != exit_done) {
      ++with_messages;
    } else {
      ++clean;
    }
    if (failed(run) || !run.lines.empty() || run.status != exit_done) worst.push_back(&run);
  }
  // Sorted by rank first, then by more lines. The sort is stable, so among equal runs the order of
  // the command line holds.
  std::stable_sort(worst.begin(), worst.end(), [](const Run* a, const Run* b) {
    if (rank(a->status) != rank(b->status)) return rank(a->status) > rank(b->status);
    return a->lines.size() > b->lines.size();
  });
  const size_t total = runs.size();
  say(std::to_string(total) + (total == 1 ? " document: " : " documents: ") +
      std::to_string(clean) + " converted, " + std::to_string(with_messages) + " with messages, " +
      std::to_string(failures) + " failed");
  for (size_t i = 0; i < worst.size() && i < 3; ++i) {
    const Run& run = *worst[i];
    std::string line = failed(run) ? "  failed: " : "  with messages: ";
    if (run.lines.empty()) {
      // A run that printed nothing shows its status number instead, as "doc: exit status N".
      line += run.document + ": exit status " + std::to_string(run.status);
    } else {
      line += run.lines.front();
      if (run.lines.size() > 1) {
        // One line plus two more reads "... (and 2 more messages)"; one more uses the singular.
        line += " (and " + std::to_string(run.lines.size() - 1) +
                (run.lines.size() == 2 ? " more message)" : " more messages)");
      }
    }
    say(line);
  }
}

}  // namespace

// "src/ch1.txt" in folder "out" with ".prn" gives "out/ch1.prn". Only the last extension is
// dropped, so "a.b.c" gives "a.b". A leading dot is kept, so ".notes" gives ".notes.prn". Given
// "out/", no second slash is added; an empty folder adds none at all.
std::string output_name(std::string_view folder, std::string_view document,
                        std::string_view extension) {
  const size_t slash = document.rfind('/');
  std::string_view base = slash == std::string_view::npos ? document : document.substr(slash + 1);
  const size_t dot = base.rfind('.');
  if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
  std::string name(folder);
  if (!name.empty() && name.back() != '/') name += '/';
  name.append(base).append(extension);
  return name;
}

// On a tie in rank, `a` is kept.
int worse_status(int a, int b) { return rank(b) > rank(a) ? b : a; }

int format_documents(const FormatterOptions& options, DocumentRun format) {
  const std::string& folder = *options.outdir;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // create_directories succeeds without error when the path already exists, so is_directory
  // reports a file of that name as "Not a directory".
  if (error || !std::filesystem::is_directory(folder, error)) {
    say("cannot make the output folder '" + folder +
        "': " + (error ? error.message() : std::string("Not a directory")));
    return exit_output_failed;
  }
  // The printer stream is written with ".prn".
  const char* extension = options.format != nullptr ? options.format->extension : ".prn";
  std::vector<Run> runs(options.documents.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    runs[i].document = options.documents[i];
    runs[i].output = output_name(folder, runs[i].document, extension);
  }
  // A name clash stops everything before any run starts.
  if (!outputs_distinct(runs)) return exit_nothing_to_do;

  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    // std::signal returns the previous action. A signal that was ignored, as under nohup, is set
    // back to ignored.
    if (std::signal(sig, on_fatal_signal) == SIG_IGN) std::signal(sig, SIG_IGN);
  }
  ProgressLine progress(runs.size());
  size_t next = 0;
  size_t done = 0;
  std::vector<Run*> running;
  int status = exit_done;
  // done counts runs that have ended, including those that failed to start. The loop stops when
  // every run is done.
  while (done < runs.size()) {
    while (running.size() < static_cast<size_t>(options.jobs) && next < runs.size()) {
      Run& run = runs[next++];
      // A run that cannot be started is marked failed and counted done at once. The errno from
      // pipe2 or fork goes into its message.
      if (!start(options, &run, format)) {
        run.status = exit_output_failed;
        take_line(&run,
                  std::string(program) + ": " + run.document +
                      ": cannot start its run: " + std::strerror(errno),
                  progress);
        run.ended = true;
        ++done;
        continue;
      }
      running.push_back(&run);
    }
    // Publishes the running pids for the signal handler and zeroes the rest. The bound holds
    // because jobs is at most max_jobs.
    for (size_t i = 0; i < running.size() && i < max_jobs; ++i) g_running[i] = running[i]->pid;
    for (size_t i = running.size(); i < max_jobs; ++i) g_running[i] = 0;
    // The progress line names the most recently started document.
    if (!running.empty()) progress.show(done, running.back()->document);
    std::vector<pollfd> waits;
    for (const Run* run : running) waits.push_back({run->messages_fd, POLLIN, 0});
    // On a terminal the time left goes on being counted while nothing is said.
    const int ready = ::poll(waits.data(), waits.size(), progress.active() ? 1000 : -1);
    // A poll failure other than an interrupted call leaves the loop.
    if (ready < 0 && errno != EINTR) break;
    for (size_t i = 0; ready > 0 && i < waits.size(); ++i) {
      // poll also sets revents on hang-up, so the end of a pipe still reaches read_messages.
      if (waits[i].revents == 0) continue;
      if (read_messages(running[i], progress)) ++done;
    }
    // Ended runs are dropped so their slots can be refilled on the next turn.
    std::erase_if(running, [](const Run* run) { return run->ended; });
  }
  progress.take_away();
  // The worst status over all runs, including any that failed to start.
  for (const Run& run : runs) status = worse_status(status, run.status);
  summarize(runs);
  return status;
}
