/*
 * Gives a test its own scratch directory: the constructor creates it, File and Write work on paths
 * beneath it, and the destructor deletes the tree depth first.
 */
#ifndef TRAVO_TESTS_PLATFORM_SUPPORT_TEMP_DIR_H
#define TRAVO_TESTS_PLATFORM_SUPPORT_TEMP_DIR_H

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace travo_test {

// A fresh directory under /tmp, removed with everything in it at the end.
class TempDir_t {
public:
  TempDir_t()
  {
    char name[] = "/tmp/travo-test-XXXXXX";
    // mkdtemp fills in the X's in place; if it fails, path_ stays empty and the destructor removes
    // nothing.
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  ~TempDir_t() { Remove(path_); }
  TempDir_t(const TempDir_t&) = delete;
  TempDir_t& operator=(const TempDir_t&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Writes the bytes to a new file and answers its path.
  std::string Write(const std::string& name, const std::string& bytes) const
  {
    std::string file = File(name);
    FILE* stream = std::fopen(file.c_str(), "wb");
    if (stream != nullptr) {
      std::fwrite(bytes.data(), 1, bytes.size(), stream);
      std::fclose(stream);
    }
    return file;
  }

private:
  static void Remove(const std::string& path)
  {
    if (path.empty()) return;
    ::DIR* dir = ::opendir(path.c_str());
    if (dir != nullptr) {
      for (::dirent* entry = ::readdir(dir); entry != nullptr; entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string child = path + "/" + name;
        struct stat status;
        // lstat does not follow links, so a symbolic link to a directory is itself unlinked and
        // the files it leads to stay untouched.
        if (lstat(child.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
          Remove(child);
        } else {
          unlink(child.c_str());
        }
      }
      ::closedir(dir);
    }
    // rmdir takes only an empty directory, so it comes after the loop over the children.
    rmdir(path.c_str());
  }

  std::string path_;
};

}  // namespace travo_test

#endif
