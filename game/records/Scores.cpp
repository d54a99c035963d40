#include "records/Scores.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "records/GameSettings.h"
#include "win32/paths.h"

namespace {

const char kScoresFile[] = "scores.dat";

// A name as a record holds it: at most 63 characters, up to any NUL.
std::string StoredName(const std::string& name) {
  std::string stored = name.substr(0, 63);
  // Building from c_str() ends the copy at the first embedded NUL. Without it such a name would
  // never equal the record made from it, as comparisons with record.name stop at the NUL.
  return std::string(stored.c_str());
}

// A tag value inside "...": quotes and backslashes escaped, control characters dropped (a name
// may come from the network peer; a line break, form feed or escape would break the record).
std::string TagValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would count as control characters
    // without this cast.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) continue;
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The next number of the header line; false, leaving *out, when there is none or it does not
// fit a record number (sscanf's %d is undefined there and wraps to small numbers on glibc).
bool ReadHeaderNumber(const char** text, int32_t* out) {
  char* end = nullptr;
  // strtol sets errno only on failure, so an old ERANGE would otherwise reject a good number.
  // Where long has 64 bits, 3000000000 parses without error and the INT32_MAX test refuses it;
  // where it has 32, ERANGE does.
  errno = 0;
  const long value = std::strtol(*text, &end, 10);
  if (end == *text || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
  *out = int32_t(value);
  *text = end;
  return true;
}

// Writes text at the file's end in one write. When it does not all reach the file (a full disk),
// the file is cut back to the length it had: a torn record would glue the next one onto it.
void AppendWhole(FILE* f, const std::string& file, const std::string& text) {
  struct stat st;
  const bool sized = fstat(fileno(f), &st) == 0;
  std::setvbuf(f, nullptr, _IONBF, 0);
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
  const bool closed = std::fclose(f) == 0;
  if ((!written || !closed) && sized) {
    std::error_code ignored;  // nothing more can be done, and a record that is not written is not reported
    std::filesystem::resize_file(ResolvePath(file.c_str()), std::uintmax_t(st.st_size), ignored);
  }
}

}  // namespace

CScores* GetScores() { return CScores::GetInstance(); }

// Load runs in the body because it needs m_settings and the record list already initialised.
CScores::CScores(CGameSettings* settings) : Singleton<CScores>(this), m_settings(settings) { Load(); }

CScores::~CScores() = default;

void CScores::Load() {
  FILE* f = FileOpen(kScoresFile, "rb");
  // Without a file the list stays empty, both numbers stay -1 and the settings keep their names.
  if (f == nullptr) return;
  char line[127];
  if (std::fgets(line, sizeof line, f) != nullptr) {
    const char* header = line;
    // The second number is read only after a good first one, since ReadHeaderNumber moves the
    // pointer on only when it succeeds. A number not read stays -1.
    if (ReadHeaderNumber(&header, &m_currentRecord)) ReadHeaderNumber(&header, &m_hotseatRecord);
    PlayerRecord record;
    // fgets stopped behind the header's newline, so the first record starts here. An incomplete
    // record at the end of the file is dropped.
    while (std::fread(&record, sizeof record, 1, f) == 1) {
      // The bytes come straight from the file, so the terminator is forced before the name is used
      // as a C string.
      record.name[63] = '\0';
      m_records.push_back(record);
    }
  }
  std::fclose(f);
  if (m_settings != nullptr) {
    // The numbers are positions in the list, so this has to follow the reading of the records. One
    // out of range gives null and leaves the setting alone.
    if (const char* name = GetPlayerName(m_currentRecord)) m_settings->SetPlayerName(name);
    if (const char* name = GetPlayerName(m_hotseatRecord)) m_settings->SetHotseatName(name);
  }
}

void CScores::Save() {
  // Written beside the old file and renamed over it, so a failed write never loses the records.
  std::string path = ResolvePath(kScoresFile);
  std::string temp = path + ".tmp";
  FILE* f = FileOpen(temp.c_str(), "wb");
  if (f == nullptr) return;
  // -1 stands for no such player; Load then gets a null name for it and changes no setting.
  int current = -1, hotseat = -1;
  if (m_settings != nullptr) {
    current = FindPlayerNumber(m_settings->GetPlayerName().c_str());
    hotseat = FindPlayerNumber(m_settings->GetHotseatName().c_str());
  }
  bool ok = std::fprintf(f, "%d %d\n", current, hotseat) > 0;
  for (const PlayerRecord& record : m_records)
    if (record.name[0] != '\0') ok = ok && std::fwrite(&record, sizeof record, 1, f) == 1;
  // fclose comes first so that the file is closed even after a failed write. Its result counts
  // because buffered bytes may fail only when they are flushed here.
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) std::remove(temp.c_str());
}

int CScores::GetPlayerCount() { return static_cast<int>(m_records.size()); }

// The pointer returned stays valid while other records are added or removed, because list nodes do
// not move; it dies with its own record.
PlayerRecord* CScores::FindRecord(const std::string& name) {
  std::string stored = StoredName(name);
  if (stored.empty()) return nullptr;
  for (PlayerRecord& record : m_records)
    if (stored == record.name) return &record;
  PlayerRecord record;
  // Zeroing sets the scores and counters and also terminates the name, since at most 63 of its 64
  // bytes are copied in.
  std::memset(&record, 0, sizeof record);
  std::memcpy(record.name, stored.data(), stored.size());
  m_records.push_back(record);
  Save();
  return &m_records.back();
}

int CScores::GetAvatar(const std::string& name) {
  PlayerRecord* record = FindRecord(name);
  return record != nullptr ? record->avatar : 0;
}

// The result tells whether the player was already known: false also follows when a new record was
// created with the avatar. It searches by itself, not through FindRecord, so a new record is saved
// once, avatar included.
bool CScores::SetAvatar(int avatar, const std::string& name) {
  std::string stored = StoredName(name);
  if (stored.empty()) return false;
  for (PlayerRecord& record : m_records) {
    if (stored == record.name) {
      record.avatar = avatar;
      Save();
      return true;
    }
  }
  PlayerRecord record;
  std::memset(&record, 0, sizeof record);
  std::memcpy(record.name, stored.data(), stored.size());
  record.avatar = avatar;
  m_records.push_back(record);
  Save();
  return false;
}

// -1 for a level outside 1..11 (11 counts as 10) or a sign outside -1..1.
int CScores::CounterIndex(int sign, int level) const {
  if (level < 1 || level > 11 || sign < -1 || sign > 1) return -1;
  if (level == 11) level = 10;
  // Level 3 with sign 1 gives 3 * 2 + 2 = 8; the highest, level 10 with sign 1, gives 29, the last
  // of the 30 counters.
  return 3 * (level - 1) + (sign + 1);
}

bool CScores::AddResultVsComputer(const std::string& name, int sign, int level) {
  int index = CounterIndex(sign, level);
  if (index < 0) return false;
  PlayerRecord* record = FindRecord(name);
  if (record == nullptr) {
    Save();
    return false;
  }
  if (record->results[index] < INT32_MAX) ++record->results[index];  // a damaged file may hold a full one
  Save();
  return true;
}

int CScores::GetResultVsComputer(const std::string& name, int sign, int level) {
  int index = CounterIndex(sign, level);
  if (index < 0) return 0;
  PlayerRecord* record = FindRecord(name);
  return record != nullptr ? record->results[index] : 0;
}

// Replaces even a higher score, and only in memory: the file gets it with the next Save.
bool CScores::SetArcadeScore(const std::string& name, int score) {
  PlayerRecord* record = FindRecord(name);
  if (record == nullptr) return false;
  record->arcadeScore = score;
  return true;
}

bool CScores::UpdateArcadeScore(const std::string& name, int score) {
  PlayerRecord* record = FindRecord(name);
  // An equal score is no improvement. A player created by this lookup starts at 0, so a first
  // score must be positive to count.
  if (record == nullptr || record->arcadeScore >= score) return false;
  record->arcadeScore = score;
  return true;
}

int CScores::GetArcadeScore(const std::string& name) {
  PlayerRecord* record = FindRecord(name);
  return record != nullptr ? record->arcadeScore : 0;
}

// Later players move down by one number, so numbers kept from before the call must be looked up
// again. The file is unchanged until the next Save.
bool CScores::RemovePlayer(int number) {
  if (number < 0 || number >= GetPlayerCount()) return false;
  m_records.erase(std::next(m_records.begin(), number));
  return true;
}

// Unlike FindRecord this never creates a record, which lets Save call it without recursion.
int CScores::FindPlayerNumber(const char* name) {
  if (name == nullptr) return -1;
  std::string stored = StoredName(name);
  int number = 0;
  for (const PlayerRecord& record : m_records) {
    if (stored == record.name) return number;
    ++number;
  }
  return -1;
}

// Points into the record itself, so it must not be used after that player is removed.
const char* CScores::GetPlayerName(int number) {
  if (number < 0 || number >= GetPlayerCount()) return nullptr;
  return std::next(m_records.begin(), number)->name;
}

bool CScores::AddMove(int from, int to, int pieceCode, char kind) {
  bool firstSide = pieceCode == 0 || pieceCode == 1;
  std::list<std::string>& mover = firstSide ? m_firstMoves : m_secondMoves;
  char text[32];
  if (kind == '-') {
    std::snprintf(text, sizeof text, "%d-%d", from, to);
    mover.push_back(text);
  } else if (kind == 'x') {
    // A further jump belongs to the move already written when this side was the last to add one:
    // the first side is then one entry ahead, the second level with it. So 9x18 followed by a step
    // to 27 becomes "9x18x27". The test for an empty list matters for the second side before any
    // move, when both sizes are 0.
    bool continues = firstSide ? m_firstMoves.size() == m_secondMoves.size() + 1
                               : m_secondMoves.size() == m_firstMoves.size();
    if (continues && !mover.empty()) {
      std::snprintf(text, sizeof text, "x%d", to);
      mover.back() += text;
    } else {
      std::snprintf(text, sizeof text, "%dx%d", from, to);
      mover.push_back(text);
    }
  }
  return true;
}

void CScores::ClearMoves() {
  m_firstMoves.clear();
  m_secondMoves.clear();
}

void CScores::WritePDN(const std::string& file, const std::string& mode, const std::string& firstName,
                       const std::string& secondName, int sign) {
  const char* result = sign == -1 ? "0-1" : sign == 0 ? "1/2-1/2" : sign == 1 ? "1-0" : "";
  std::string text = "[Black \"" + TagValue(secondName) + "\"]\n[White \"" + TagValue(firstName) + "\"]\n[Result \"" +
                     result + "\"]\n";
  auto first = m_firstMoves.begin();
  auto second = m_secondMoves.begin();
  int n = 1;
  for (; first != m_firstMoves.end() && second != m_secondMoves.end(); ++first, ++second, ++n) {
    text += std::to_string(n) + ". " + *first + " " + *second + " ";
    if (n % 4 == 0) text += "\n";
  }
  if (first != m_firstMoves.end()) text += std::to_string(n) + ". " + *first + " ";
  text += std::string(result) + "\n\n";
  FILE* f = FileOpen(file.c_str(), mode.c_str());
  if (f == nullptr && mode == "a") f = FileOpen(file.c_str(), "w");
  if (f != nullptr) AppendWhole(f, file, text);
  ClearMoves();
}
