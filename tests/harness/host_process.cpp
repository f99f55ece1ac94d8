/*
 * Runs the host program as a child process and lets a test talk to it and read what it leaves
 * behind. Start wires its standard input to a pipe that Command writes to, and its output to a
 * file in the private folder or, after BlockOutput, to a pipe that is already full. Output, Log
 * and Journal read what has been written so far and can be called while the host runs. Wait and
 * Stop collect the exit status and clear pid_, which tells the destructor whether anything is left
 * to kill.
 */
#include "tests/harness/host_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/posix/descriptor.h"
#include "support/text.h"

namespace reentrust::test {
namespace {

// The null at the end is what posix_spawn expects. The pointers lead into texts, which must
// outlive them and not change.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

HostProcess::HostProcess() {
  std::filesystem::copy(platform::GbkToPath(REENTRUST_BIN), folder());
  // Writing a command to a host that has gone then fails with an error and does not kill the test
  // process.
  std::signal(SIGPIPE, SIG_IGN);
}

HostProcess::~HostProcess() {
  // The kill also ends reader_, which is joined as the members are destroyed: its read returns 0
  // only when no process holds the write end.
  if (pid_ > 0) Stop(SIGKILL);
  close(input_);
}

void HostProcess::BlockOutput() {
  int ends[2];
  platform::Checked(pipe2(ends, O_CLOEXEC), "pipe2");
  output_read_.emplace(ends[0]);
  output_write_.emplace(ends[1]);
  platform::Checked(fcntl(ends[1], F_SETPIPE_SZ, 4096), "fcntl");
  // The kernel may grant more than was asked for, so the real size is read back and exactly that
  // many newlines are written. One less would leave room for the host, one more would block here.
  output_write_->WriteAll(std::string(platform::Checked(fcntl(ends[1], F_GETPIPE_SZ), "fcntl"), '\n'));
}

void HostProcess::UnblockOutput() {
  reader_ = std::jthread([this] {
    char bytes[4096];
    for (ssize_t size; (size = read(output_read_->get(), bytes, sizeof bytes)) > 0;) {
      const std::lock_guard lock(piped_mutex_);
      piped_.append(bytes, static_cast<std::size_t>(size));
    }
  });
}

void HostProcess::Start(std::vector<std::string> arguments, std::vector<std::string> variables) {
  arguments.insert(arguments.begin(), folder_ / "reentrust-host");
  variables.push_back("REENTRUST_SIM_JOURNAL=" + (folder_ / "journal").string());
  variables.push_back("QT_QPA_PLATFORM=offscreen");
  // The inherited variables come last because getenv takes the first match, so those given by the
  // test win.
  for (char** variable = environ; *variable; ++variable) variables.push_back(*variable);

  int ends[2];
  // Close-on-exec keeps the host from holding the write end of its own input, which would hide the
  // end of it. The copies made by dup2 do not carry the flag.
  platform::Checked(pipe2(ends, O_CLOEXEC), "pipe2");
  const platform::Descriptor read_end(ends[0]);
  input_ = ends[1];
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (unreadable_input_) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, read_end.get(), STDIN_FILENO);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder_ / "output").c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0600);
  // Must follow the opening of standard error, which standard output shares unless it is blocked.
  posix_spawn_file_actions_adddup2(&actions, output_write_ ? output_write_->get() : STDERR_FILENO, STDOUT_FILENO);
  const int error = posix_spawn(&pid_, arguments[0].c_str(), &actions, nullptr, Pointers(arguments).data(),
                                Pointers(variables).data());
  posix_spawn_file_actions_destroy(&actions);
  output_write_.reset();  // so that its reader finds the end once the host has gone
  // posix_spawn returns its error and does not set errno.
  if (error) throw std::system_error(error, std::generic_category(), "posix_spawn");
}

void HostProcess::StartTask(const std::string& connection_string, std::vector<std::string> variables) {
  Start({"--database", connection_string}, std::move(variables));
  if (!WaitForOutput("初始化成功"))
    throw std::runtime_error("the task did not start:\n" + platform::GbkToUtf8(Output()));
}

void HostProcess::Command(const std::string& line) const {
  const std::string bytes = line + '\n';
  platform::Checked(write(input_, bytes.data(), bytes.size()), "write");
}

// For class k the topic becomes fund.jy.cbwthdrwok and the special flag 4; any other class gives
// fund.jy.wthdrwok and 0.
void HostProcess::Push(const Order& order) const {
  const bool combination = order.busin_class == "k";
  Command(StrCat("push fund.jy.", combination ? "cb" : "", "wthdrwok trace_no=1 entrust_serial_no=", order.serial_no,
                 " market_no=", order.market, " busin_class=", order.busin_class,
                 " entrust_direction=", order.direction, " entrust_launch_type=0 special_flag=", combination ? 4 : 0));
}

int HostProcess::Wait() {
  int status = 0;
  // WNOHANG keeps the wait bounded. On -1 pid_ stays set, so the destructor still kills the host.
  if (!WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) return -1;
  pid_ = 0;
  // A host ended by SIGKILL, signal 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int HostProcess::Stop(int signal) {
  if (pid_ <= 0) throw std::logic_error("the host is not running");
  kill(pid_, signal);
  return Wait();
}

std::string HostProcess::Output() const {
  // The reader thread may be appending to piped_ at this moment.
  const std::lock_guard lock(piped_mutex_);
  return platform::Utf8ToGbk(FileContents(folder_ / "output") + piped_);
}

bool HostProcess::WaitForOutput(std::string_view text, std::size_t times) const {
  return WaitUntil([&] { return CountOccurrences(Output(), text) >= times; });
}

std::string HostProcess::Log(std::string_view category) const {
  return ContentsOfFilesNamed(folder_ / "Logs", category);
}

std::vector<JournalEntry> HostProcess::Journal() const {
  std::vector<JournalEntry> entries;
  const std::string journal = FileContents(folder_ / "journal");
  for (const std::string_view line : Split(journal, '\n')) {
    const std::vector<std::string_view> columns = Split(line, '\t');
    // Skips the empty piece after the last newline, and a line that is not fully written yet.
    if (columns.size() != 5) continue;
    entries.push_back({ParseInt64(columns[0]).value(), std::string(columns[1]), ParseInt32(columns[2]).value(),
                       ParseInt32(columns[3]).value(), columns[4] == "reported"});
  }
  return entries;
}

// Counts without overlap, so "aa" occurs twice in "aaaa". The part must not be empty, or the
// search would not advance.
std::size_t CountOccurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != text.npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

}  // namespace reentrust::test
