// A file created by name that is never seen half-written: the bytes go to a temporary
// in the target's folder, which is renamed over the target only once complete. After an
// error, or a signal (see temporaries.h), the temporary is gone and a target that was
// there is as it was.
//
// A target that exists and is not a regular file (a device such as /dev/null, a FIFO)
// cannot be replaced that way: it is opened and written in place. A symbolic link stays
// a link: the file it leads to is the one replaced (or created).
#pragma once

#include <string>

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
  // the permissions a plain create would give, or those of the file it replaces; a
  // target that exists but may not be written is refused (EACCES) as a plain open
  // would refuse it. `no_wait`: a FIFO with no reader fails at once (ENXIO) instead of
  // waiting for one. Handlers that remove the temporary on SIGINT, SIGTERM and SIGHUP
  // are installed with the first temporary.
  bool open(const std::string& path, bool no_wait = false);
  // Opens the file `name` (one name, no folder part) in the folder open as the
  // descriptor `folder`, as open() does, except that a symbolic link of that name is
  // never followed: it is replaced, or written through in place for nothing. The
  // temporary is created in that folder and renamed there, by the descriptor, so the
  // file lands in that very folder whatever happens to the names on the way to it. The
  // object keeps a copy of the descriptor until the commit or the abort.
  bool open_in(int folder, const std::string& name, bool no_wait = false);

  // The descriptor to write to (-1 when not open).
  int fd() const { return fd_; }
  // Hands the descriptor over (to a stdio stream, say): the caller closes it, before
  // commit() and before the file is abandoned.
  int release_descriptor();
  // True when the target is written in place.
  bool in_place() const { return in_place_; }
  // The file the temporary replaces when committed (absolute, links followed); empty
  // when writing in place or when not open.
  const std::string& target() const { return replaced_; }
  // The temporary's name, empty when writing in place or when not open. For open_in,
  // the name is one through /proc/self/fd that leads to the folder's descriptor.
  const std::string& temporary() const { return temporary_; }

  // Closes the descriptor (unless handed over) and puts the file in place; false, with
  // errno telling why, when the close or the rename failed: the temporary is then
  // removed.
  bool commit();
  // Closes the descriptor (unless handed over) and removes the temporary; the target
  // stays as it was (a target written in place keeps what was written).
  void abort();

 private:
  // Creates the temporary beside target_ in folder_ (named as `folder_name` there) and
  // takes over what `st` tells of a target that exists.
  bool create_temporary(const std::string& folder_name, const std::string& base,
                        const struct stat* existing);
  void forget_temporary();
  void close_folder();

  int fd_ = -1;
  bool in_place_ = false;
  int folder_ = -1;             // open_in's folder; -1: names are absolute paths
  std::string target_;          // the file the temporary replaces: links followed
  std::string temporary_name_;  // in folder_, or absolute
  std::string replaced_;        // the same, absolute, also for a file opened in a folder
  std::string temporary_;       // absolute, so that it can be removed whatever the working folder
  int slot_ = -1;               // in the registry of temporaries
};

}  // namespace atomic_io
