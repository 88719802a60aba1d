#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

std::string SystemReason(int error) { return std::generic_category().message(error); }

// Reads the file in blocks of this size; a line may span any number of blocks.
constexpr std::size_t kBlockSize = 1 << 20;

class FileTextInputStream final : public TextInputStream {
 public:
  explicit FileTextInputStream(int fd) : fd_(fd), block_(new char[kBlockSize]) { Refill(); }
  ~FileTextInputStream() override { ::close(fd_); }
  FileTextInputStream(const FileTextInputStream&) = delete;
  FileTextInputStream& operator=(const FileTextInputStream&) = delete;

  void SetEncoding(TextEncoding encoding) override {
    if (encoding == TextEncoding::MacRoman) {
      throw std::invalid_argument("TextInputStream: Mac OS Roman files are not read");
    }
    encoding_ = encoding;
  }

  std::string ReadLine() override {
    // Bytes of a line that began in an earlier block; empty for the usual line that lies within one block.
    std::string spanning;
    std::string_view bytes;
    for (;;) {
      const std::size_t at = FindTerminator();
      if (at == kNone) {
        spanning.append(block_.get() + begin_, end_ - begin_);
        begin_ = end_;
        if (at_file_end_) break;
        Refill();
        continue;
      }
      const bool cr = block_[at] == '\r';
      if (cr && at + 1 == end_ && !at_file_end_) {
        // A CR as the block's last byte: the next block tells whether an LF belongs to it.
        spanning.append(block_.get() + begin_, at - begin_);
        begin_ = end_;
        Refill();
        if (begin_ < end_ && block_[begin_] == '\n') ++begin_;
        break;
      }
      bytes = std::string_view(block_.get() + begin_, at - begin_);
      begin_ = at + 1;
      if (cr && begin_ < end_ && block_[begin_] == '\n') ++begin_;
      if (!spanning.empty()) {
        spanning.append(bytes);
        bytes = {};
      }
      break;
    }
    if (!spanning.empty()) bytes = spanning;
    std::string line = encoding_ == TextEncoding::ISOLatin1 ? DecodeLatin1(bytes) : std::string(bytes);
    // Knowing at once whether more follows keeps Eof() a plain question.
    if (begin_ == end_ && !at_file_end_) Refill();
    return line;
  }

  bool Eof() const override { return begin_ == end_ && at_file_end_; }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Position of the next LF or CR in the block, or kNone. The positions found are kept until passed, so that a
  // file of lone CRs (or of LFs) is not searched again for the other byte on every line.
  std::size_t FindTerminator() {
    if (next_lf_ == kNone || next_lf_ < begin_) next_lf_ = Find('\n');
    if (next_cr_ == kNone || next_cr_ < begin_) next_cr_ = Find('\r');
    const std::size_t at = next_lf_ < next_cr_ ? next_lf_ : next_cr_;
    return at == end_ ? kNone : at;
  }

  std::size_t Find(char c) const {
    const void* p = std::memchr(block_.get() + begin_, c, end_ - begin_);
    return p == nullptr ? end_ : static_cast<std::size_t>(static_cast<const char*>(p) - block_.get());
  }

  void Refill() {
    begin_ = end_ = 0;
    next_lf_ = next_cr_ = kNone;
    for (;;) {
      const ssize_t n = ::read(fd_, block_.get(), kBlockSize);
      if (n > 0) {
        end_ = static_cast<std::size_t>(n);
        return;
      }
      if (n == 0) {
        at_file_end_ = true;
        return;
      }
      if (errno != EINTR) throw FileError(SystemReason(errno));
    }
  }

  int fd_;
  std::unique_ptr<char[]> block_;
  std::size_t begin_ = 0;  // the unread bytes of the block are [begin_, end_)
  std::size_t end_ = 0;
  std::size_t next_lf_ = kNone;
  std::size_t next_cr_ = kNone;
  bool at_file_end_ = false;
  TextEncoding encoding_ = TextEncoding::UTF8;
};

}  // namespace

FolderItem::FolderItem(std::string path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  path_ = ec ? std::move(path) : absolute.string();  // an empty path stays empty and names nothing
}

std::string FolderItem::Name() const {
  const std::size_t slash = path_.rfind('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

const std::string& FolderItem::AbsolutePath() const { return path_; }

bool FolderItem::Exists() const {
  struct stat st;
  if (::stat(path_.c_str(), &st) == 0) return true;
  // Only these say that nothing is there. Any other failure (a folder on the way the user may not enter, links
  // in a loop) hides what is there, and opening it then tells why it cannot be read.
  return errno != ENOENT && errno != ENOTDIR;
}

std::unique_ptr<TextInputStream> FolderItem::OpenAsTextFile() const {
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError(SystemReason(errno));
  struct stat st {};
  const int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (error != 0) {
    ::close(fd);
    throw FileError(SystemReason(error));
  }
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  try {
    return std::make_unique<FileTextInputStream>(fd);
  } catch (...) {
    ::close(fd);
    throw;
  }
}
