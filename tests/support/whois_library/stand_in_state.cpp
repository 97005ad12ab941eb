/*
 * Keeps what queries and test controls share: one mutex guards the maps and the proxy record, and
 * atomics hold the plain counts. Script text is parsed into a local map first, so the lock is
 * taken just to put the lines in place. SetScript replaces the whole script, whereas the script
 * file is merged into it. A query takes its entry by shared pointer, so the entry survives a later
 * replacement.
 */
#include "tests/support/whois_library/stand_in_state.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/base/scoped_handle.h"

namespace whois_stand_in {

StandInState& StandInState::Get() {
  static StandInState* state = new StandInState();  // never destroyed: queries may outlive exit
  return *state;
}

StandInState::StandInState() : gate_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

int32_t StandInState::SetScript(const char* text) {
  ScriptMap map;
  const int32_t skipped = text ? ParseScript(text, std::strlen(text), &map) : 0;
  skipped_lines_.fetch_add(skipped);
  std::lock_guard<std::mutex> guard(lock_);
  script_ = std::move(map);
  // Shut under the same lock as the swap: a query can get an entry of the new script only once the
  // gate is closed, so a release meant for the old script does not let it through.
  ResetEvent(gate_);
  return skipped;
}

void StandInState::LoadScriptFileOnce() {
  {
    // The flag is set before any reading, so a missing or unreadable file is not tried again, and
    // a second caller does not wait for the first.
    std::lock_guard<std::mutex> guard(lock_);
    if (file_read_) return;
    file_read_ = true;
  }
  char path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA(kScriptVariable, path, MAX_PATH);
  // Zero means an unset or empty variable; MAX_PATH or more means the buffer was too small and
  // holds no usable path.
  if (length == 0 || length >= MAX_PATH) return;
  base::ScopedKernelHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > static_cast<LONGLONG>(kMaxScriptFileBytes)) {
    // A file refused for its size shows up in SkippedLines as one line.
    skipped_lines_.fetch_add(1);
    return;
  }
  std::vector<char> text(static_cast<size_t>(size.QuadPart) + 1, '\0');
  DWORD read = 0;
  if (!ReadFile(file.Get(), text.data(), static_cast<DWORD>(size.QuadPart), &read, nullptr)) return;
  text.resize(read);
  ScriptMap map;
  skipped_lines_.fetch_add(ParseScript(text.data(), text.size(), &map));
  std::lock_guard<std::mutex> guard(lock_);
  for (auto& line : map) script_[line.first] = std::move(line.second);
}

// Script, gate and live object count stay as they are. Zeroing the live count while an object
// exists would let its later ObjectGone take it to -1.
void StandInState::ResetCounters() {
  std::lock_guard<std::mutex> guard(lock_);
  queries_.clear();
  proxy_host_.clear();
  proxy_port_ = 0;
  proxy_calls_ = 0;
  reset_calls_.store(0);
  skipped_lines_.store(0);
}

std::shared_ptr<const ScriptEntry> StandInState::BeginQuery(const char* domain) {
  const std::string key = DomainKey(domain, std::strlen(domain));
  std::lock_guard<std::mutex> guard(lock_);
  // Counted before the lookup, so unscripted domains have a count too.
  ++queries_[key];
  auto found = script_.find(key);
  return found != script_.end() ? found->second : nullptr;
}

int32_t StandInState::QueryCount(const char* domain) {
  if (!domain) return 0;
  const std::string key = DomainKey(domain, std::strlen(domain));
  std::lock_guard<std::mutex> guard(lock_);
  auto found = queries_.find(key);
  return found != queries_.end() ? found->second : 0;
}

void StandInState::WaitAtGate() { WaitForSingleObject(gate_, INFINITE); }

void StandInState::ReleaseBlocked() { SetEvent(gate_); }

void StandInState::RecordProxy(const char* host, uint16_t port) {
  std::lock_guard<std::mutex> guard(lock_);
  proxy_host_ = host ? host : "";
  proxy_port_ = port;
  ++proxy_calls_;
}

int32_t StandInState::LastProxy(char* host, int32_t size, int32_t* port) {
  std::lock_guard<std::mutex> guard(lock_);
  if (host && size > 0) {
    // One byte is kept for the terminator: with size 5, "proxy.lan" is copied as "prox"; with size
    // 1 the caller gets an empty string.
    const size_t copied = std::min(proxy_host_.size(), static_cast<size_t>(size - 1));
    std::memcpy(host, proxy_host_.data(), copied);
    host[copied] = '\0';
  }
  if (port) *port = proxy_port_;
  return proxy_calls_;
}

}  // namespace whois_stand_in
