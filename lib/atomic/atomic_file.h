// A file created by name that is never seen half-written: the bytes go to a temporary
// in the target's folder, which is flushed to the disk and renamed over the target only
// once complete (the folder is flushed after the rename). After an error, or a signal
// (see temporaries.h), the temporary is gone and a target that was there is as it was.
//
// The replacement keeps what the file had: its owner and group, its extended attributes
// (its ACL among them) and exactly its mode. Where that cannot be done (a file of
// another owner, of a group the writer is not in, or in a folder that refuses new files
// but lets the file itself be written), the file is written in place, as a plain create
// would write it. A target that exists and is not a regular file (a device such as
// /dev/null, a FIFO) is written in place too.
//
// A symbolic link stays a link: the file it leads to is the one replaced (or created).
// It is followed only where the system would follow it for this process: a link in a
// shared sticky folder that belongs neither to the process nor to the folder's owner is
// refused (fs.protected_symlinks), as is a file of another user there
// (fs.protected_regular), with EACCES.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

struct stat;

namespace atomic_io {

class AtomicFile {
 public:
  AtomicFile() = default;
  // A temporary not committed is removed.
  ~AtomicFile();
  // The registry of temporaries points into the object: it stays where it is.
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Opens `path` for writing; false, with errno telling why, when it cannot be. The
  // temporary is created new (never through a link another process placed there) with
  // the permissions a plain create would give, or with what the file it replaces has; a
  // target that exists but may not be written is refused (EACCES) as a plain open
  // would refuse it. `no_wait`: a FIFO with no reader fails at once (ENXIO) instead of
  // waiting for one. Handlers that remove the temporary on every signal that ends the
  // program are installed with the first temporary (see temporaries.h).
  bool open(const std::string& path, bool no_wait = false);
  // Opens the file `name` (one name, no folder part) in the folder open as the
  // descriptor `folder`, as open() does, except that a symbolic link of that name is
  // never followed: it is replaced, or written through in place for nothing. The
  // temporary is created in that folder and renamed there, by the descriptor, so the
  // file lands in that very folder whatever happens to the names on the way to it. The
  // object keeps a descriptor of the folder until the commit or the abort (one for all
  // the files open in one folder).
  bool open_in(int folder, const std::string& name, bool no_wait = false);

  // The descriptor to write to (-1 when not open).
  int fd() const { return fd_; }
  // Hands the descriptor over (to a stdio stream, say): the caller closes it, before
  // commit() and before the file is abandoned.
  int release_descriptor();
  // True when the target is written in place.
  bool in_place() const { return in_place_; }
  // The regular file written: the one the temporary replaces when committed, or the
  // one written in place (absolute, links followed); empty for a device or a FIFO and
  // when not open.
  const std::string& target() const { return replaced_; }
  // The temporary's name, empty when writing in place or when not open. For open_in,
  // the name is one through /proc/self/fd that leads to the folder's descriptor.
  const std::string& temporary() const { return temporary_; }

  // Closes the descriptor (unless handed over) and keeps the temporary until commit()
  // or abort(): a file that takes no more bytes holds no descriptor meanwhile. False,
  // with errno, when the close failed (the bytes may be lost).
  bool close_descriptor();
  // Closes the descriptor (unless handed over) and puts the file in place: the
  // temporary is given what the target had, flushed, renamed over it, and the folder
  // flushed. False, with errno telling why, when any of that failed: a temporary not
  // yet renamed is then removed.
  bool commit();
  // Closes the descriptor (unless handed over) and removes the temporary; the target
  // stays as it was (a target written in place keeps what was written).
  void abort();

 private:
  // What a replaced file keeps.
  struct Kept {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    std::vector<std::pair<std::string, std::string>> attributes;  // name, value
  };

  // Opens target_, a regular file (`existing`, its status) or none yet, through a
  // temporary named as `folder_name` + a name in its folder, or in place.
  bool open_regular(const std::string& folder_name, const struct stat* existing, bool no_wait);
  // Opens `name` (relative to `at`) in place as a plain create would.
  bool open_in_place(int at, const std::string& name, int flags, bool no_wait);
  // Creates the temporary beside target_ (named as `folder_name` there).
  bool create_temporary(const std::string& folder_name, const std::string& base);
  // target_ as a name that reaches it from anywhere: through the folder's descriptor.
  std::string reachable_target() const;
  void forget_temporary();
  void close_folder();

  int fd_ = -1;
  bool in_place_ = false;
  int folder_ = -1;          // open_in's folder; -1: names are absolute paths
  std::string folder_name_;  // open's folder, flushed after the rename
  bool keep_ = false;        // kept_ holds what the replaced file had
  Kept kept_;
  std::string target_;          // the file the temporary replaces: links followed
  std::string temporary_name_;  // in folder_, or absolute
  std::string replaced_;        // the same, absolute, also for a file opened in a folder
  std::string temporary_;       // absolute, so that it can be removed whatever the working folder
  int slot_ = -1;               // in the registry of temporaries
};

}  // namespace atomic_io
