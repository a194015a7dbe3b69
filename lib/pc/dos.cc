// The DOS function services: files by handle on host descriptors, the current drive and
// directory, and the version.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "pc/confine.h"
#include "pc/names.h"
#include "pc/regs.h"
#include "pc/state.h"

namespace pc_internal {

uint16_t dos_error(int err) {
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
      return 5;
    case EBADF:
      return 6;
    default:
      return 5;
  }
}

namespace {

constexpr uint8_t drive_c = 2;  // DOS drive number of C: (0 is A:)
constexpr uint16_t err_invalid_function = 1;
constexpr uint16_t err_invalid_access = 12;
constexpr uint16_t err_invalid_drive = 15;
constexpr size_t dir_buffer_size = 64;

void fail(Regs* r, uint16_t code) {
  r->ax = code;
  r->flags = static_cast<uint16_t>(r->flags | carry_flag);
}

uint8_t hi(uint16_t v) { return static_cast<uint8_t>(v >> 8); }
uint8_t lo(uint16_t v) { return static_cast<uint8_t>(v & 0xFF); }

// Opens a host file for a DOS handle. A directory is refused as DOS refuses it. A FIFO
// is refused too, in every mode: every reader of a handle places its reads with seeks,
// which a FIFO cannot take, and one opened for reading and writing would make the
// program its own writer, waiting for ever. A device is refused for the same reason:
// its seeks place nothing, and one such as /dev/zero never ends. It is opened without
// waiting for a writer before it is looked at. `regular` tells whether it is a plain
// file.
// While opens are confined (pc/confine.h), the file is opened beneath the folder.
int open_host(const std::string& path, int flags, bool* regular) {
  int fd = open_host_file(path, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    errno = EISDIR;
    return -1;
  }
  if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
    close(fd);
    errno = EACCES;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  *regular = S_ISREG(st.st_mode);
  return fd;
}

// A plain file opened for reading only is read through a cache of a few 64 KiB blocks:
// its position is kept here, so a seek costs no host call, and reads are served from
// the blocks, each filled by one host read at a block boundary and the least recently
// used one given up for the next. A reader that seeks to every small entry of a file
// (the help file: its index at the start, the topics' text further on) thus costs one
// host call per block instead of two per entry. Nothing writes through such a handle.
constexpr int64_t cache_block = 1 << 16;
constexpr size_t cache_blocks = 4;

struct CacheBlock {
  int64_t start = -1;  // file position of data[0]; -1 while empty
  size_t length = 0;   // bytes the file had there (less than a block at its end)
  uint64_t last_use = 0;
  std::vector<char> data;
};

struct ReadCache {
  int64_t pos = 0;  // the handle's file position
  uint64_t uses = 0;
  CacheBlock blocks[cache_blocks];
};

std::map<int, ReadCache>& read_caches() {
  static std::map<int, ReadCache> caches;
  return caches;
}

ReadCache* cache_of(int fd) {
  auto& caches = read_caches();
  auto it = caches.find(fd);
  return it == caches.end() ? nullptr : &it->second;
}

// The block that holds the cache's position, read from the file if no block has it;
// nullptr on a host failure.
const CacheBlock* block_at(int fd, ReadCache& c) {
  const int64_t start = c.pos - c.pos % cache_block;
  CacheBlock* chosen = &c.blocks[0];
  for (CacheBlock& block : c.blocks) {
    if (block.start == start) {
      block.last_use = ++c.uses;
      return &block;
    }
    if (block.last_use < chosen->last_use) chosen = &block;
  }
  chosen->data.resize(static_cast<size_t>(cache_block));
  chosen->start = -1;
  ssize_t n;
  do {
    n = pread(fd, chosen->data.data(), chosen->data.size(), start);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return nullptr;
  chosen->start = start;
  chosen->length = static_cast<size_t>(n);
  chosen->last_use = ++c.uses;
  return chosen;
}

void dos_open(Regs* r, void* data) {
  static const int open_flags[] = {O_RDONLY, O_WRONLY, O_RDWR};
  const uint8_t mode = lo(r->ax) & 7;
  if (mode > 2) return fail(r, err_invalid_access);
  std::string path;
  if (data == nullptr || !resolve_name(static_cast<const char*>(data), &path)) {
    return fail(r, 2);
  }
  bool regular = false;
  int fd = open_host(path, open_flags[mode], &regular);
  if (fd < 0) return fail(r, dos_error(errno));
  if (fd > SHRT_MAX) {
    close(fd);
    return fail(r, 4);
  }
  // A descriptor number may come back after a close made behind DOS's back: whatever
  // was cached for it belongs to the file that had it before.
  read_caches().erase(fd);
  if (mode == 0 && regular) read_caches()[fd] = ReadCache{};
  r->ax = static_cast<uint16_t>(fd);
}

void dos_close(Regs* r) {
  read_caches().erase(r->bx);
  if (close(r->bx) != 0) return fail(r, dos_error(errno));
}

void cached_read(Regs* r, char* buf, ReadCache& c) {
  const size_t want = r->cx;
  size_t got = 0;
  while (got < want) {
    const CacheBlock* block = block_at(r->bx, c);
    if (block == nullptr) return fail(r, dos_error(errno));
    const auto offset = static_cast<size_t>(c.pos - block->start);
    if (offset >= block->length) break;  // the end of the file
    const size_t n = std::min(want - got, block->length - offset);
    std::memcpy(buf + got, block->data.data() + offset, n);
    got += n;
    c.pos += static_cast<int64_t>(n);
  }
  r->ax = static_cast<uint16_t>(got);
}

void dos_read(Regs* r, void* data) {
  char* buf = static_cast<char*>(data);
  if (ReadCache* c = cache_of(r->bx)) return cached_read(r, buf, *c);
  size_t want = r->cx;
  size_t got = 0;
  while (got < want) {
    ssize_t n = read(r->bx, buf + got, want - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(r, dos_error(errno));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  r->ax = static_cast<uint16_t>(got);
}

void dos_seek(Regs* r) {
  const uint8_t origin = lo(r->ax);
  static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin > 2) return fail(r, err_invalid_function);
  const int32_t offset = static_cast<int32_t>((uint32_t{r->cx} << 16) | r->dx);
  off_t pos;
  if (ReadCache* c = cache_of(r->bx); c != nullptr && origin != 2) {
    // The host's own rule: a position before the start of the file is refused.
    pos = (origin == 0 ? 0 : c->pos) + offset;
    if (pos < 0) return fail(r, dos_error(EINVAL));
    c->pos = pos;
  } else {
    pos = lseek(r->bx, offset, whence[origin]);
    if (pos < 0) return fail(r, dos_error(errno));
    if (ReadCache* cached = cache_of(r->bx)) cached->pos = pos;
  }
  r->ax = static_cast<uint16_t>(pos & 0xFFFF);
  r->dx = static_cast<uint16_t>((pos >> 16) & 0xFFFF);
}

// The working directory as DOS reports it: upper case, backslashes, no leading or
// trailing backslash. Fails when it does not fit DOS's 64-byte buffer.
void dos_current_directory(Regs* r, void* data) {
  const uint8_t drive = lo(r->dx);
  if (drive != 0 && drive != drive_c + 1) return fail(r, err_invalid_drive);
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return fail(r, err_invalid_drive);
  std::string dos;
  for (const char* p = cwd + 1; *p != 0; ++p) {
    char c = *p == '/' ? '\\' : *p;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    dos += c;
  }
  if (dos.size() + 1 > dir_buffer_size) return fail(r, err_invalid_drive);
  std::memcpy(data, dos.c_str(), dos.size() + 1);
  r->ax = 0x0100;
}

}  // namespace

void int21(Regs* r, void* data) {
  Machine& m = machine();
  switch (hi(r->ax)) {
    case 0x30:
      r->ax = static_cast<uint16_t>((m.dos_minor << 8) | m.dos_major);
      r->bx = 0;
      r->cx = 0;
      break;
    case 0x19:
      r->ax = static_cast<uint16_t>((r->ax & 0xFF00) | drive_c);
      break;
    case 0x47:
      dos_current_directory(r, data);
      break;
    case 0x3D:
      dos_open(r, data);
      break;
    case 0x3E:
      dos_close(r);
      break;
    case 0x3F:
      dos_read(r, data);
      break;
    case 0x42:
      dos_seek(r);
      break;
    default:
      fail(r, err_invalid_function);
      break;
  }
}

}  // namespace pc_internal
