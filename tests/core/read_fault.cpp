#include "read_fault.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

extern "C" ssize_t __real_read(int fd, void* buffer, size_t count);

namespace {

// The armed file, known by device and inode, so that any path to it counts.
bool armed = false;
dev_t armed_device = 0;
ino_t armed_inode = 0;
off_t armed_from = 0;
int failures = 0;

}  // namespace

extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t count) {
  struct stat st {};
  if (armed && ::fstat(fd, &st) == 0 && st.st_dev == armed_device && st.st_ino == armed_inode &&
      ::lseek(fd, 0, SEEK_CUR) >= armed_from) {
    ++failures;
    errno = EIO;
    return -1;
  }
  return __real_read(fd, buffer, count);
}

ReadFault::ReadFault(const std::string& path, off_t from) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;  // nothing armed: the test then sees its read succeed
  armed_device = st.st_dev;
  armed_inode = st.st_ino;
  armed_from = from;
  failures = 0;
  armed = true;
}

ReadFault::~ReadFault() { armed = false; }

int ReadFault::Failures() const { return failures; }
