#pragma once
// File references and text input streams: the framework's view of the statement file.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include "text.h"

// Raised when a file exists but cannot be opened or read. what() is the system's reason (strerror text).
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TextInputStream;

// A reference to a file by its absolute path. A value: copying it copies the reference, not the file.
class FolderItem {
 public:
  explicit FolderItem(std::string path);  // a relative path is made absolute against the working folder

  std::string Name() const;                 // the last path component
  const std::string& AbsolutePath() const;  // the full path as given (absolute)
  // False only when the system says nothing is at the path (no such file, or a file where a folder should be);
  // a path it cannot look at (no permission on a folder on the way, links in a loop) counts as existing.
  bool Exists() const;

  // Opens the file for reading from its start. Throws FileError (with the system's reason) when it cannot be
  // opened as a file: missing, no permission, a folder.
  std::unique_ptr<TextInputStream> OpenAsTextFile() const;

  bool operator==(const FolderItem&) const = default;

 private:
  std::string path_;
};

// Reads a file line by line, in large blocks. Lines end at LF, CR LF or a lone CR; a terminator at the very
// end of the file does not start one more line, and an empty file is one empty line. Every line is decoded
// with the stream's encoding into UTF-8.
class TextInputStream {
 public:
  virtual ~TextInputStream() = default;
  virtual void SetEncoding(TextEncoding encoding) = 0;
  // The next line without its terminator; empty when no data is left. Throws FileError on a read error.
  virtual std::string ReadLine() = 0;
  // TextInputStream.EOF; C reserves the name EOF for a macro, so it is spelt Eof here.
  virtual bool Eof() const = 0;
};
