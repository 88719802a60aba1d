#pragma once
// A read error on demand, for a file the program's own code reads. The core tests are linked with
// --wrap=read, so every read(2) of the program's code passes through here: while a ReadFault is armed, reads of
// its file fail with EIO once the file's offset has reached `from`, as a failing disk's would; every other read
// goes to the system unchanged.

#include <sys/types.h>

#include <string>

class ReadFault {
 public:
  ReadFault(const std::string& path, off_t from);
  ~ReadFault();
  ReadFault(const ReadFault&) = delete;
  ReadFault& operator=(const ReadFault&) = delete;

  int Failures() const;  // how many reads it failed so far
};
