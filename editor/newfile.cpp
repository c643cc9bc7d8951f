// Files that replace their target only when complete: the text goes into a new file beside the
// target (in its directory, so that the rename stays within one file system), which is renamed
// over the target after the last write and removed on any failure. A failed write so leaves
// the old file, or no file, as it was. A symbolic link keeps naming the file it named.
#include "editor/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// Where the new file goes: the file a symbolic link names, else the path itself.
std::string final_path(const char *path)
{
    struct stat sb;
    if (lstat(path, &sb) == 0 && S_ISLNK(sb.st_mode)) {
        char real[PATH_MAX];
        if (realpath(path, real))
            return real;
    }
    return path;
}

// The mode of the file being replaced, or that of a new file under the user's mask.
mode_t file_mode(const std::string &target)
{
    struct stat sb;
    if (stat(target.c_str(), &sb) == 0)
        return sb.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A short name pattern for the new file in the target's directory; short, so that a target
// whose own name has the longest length a file name may have still gets one.
std::string temp_beside(const std::string &target)
{
    size_t slash = target.rfind('/');
    return (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
           ".velmor.XXXXXX";
}

}  // namespace

bool newfile_open(NewFile &f, const char *path)
{
    f.target = final_path(path);
    if (access(f.target.c_str(), F_OK) == 0 && access(f.target.c_str(), W_OK) != 0)
        return false;
    f.temp = temp_beside(f.target);
    f.fd = mkstemp(f.temp.data());
    if (f.fd < 0)
        return false;
    if (fchmod(f.fd, file_mode(f.target)) != 0) {
        newfile_discard(f);
        return false;
    }
    return true;
}

bool newfile_commit(NewFile &f)
{
    bool ok = true;
    if (f.fd >= 0) {
        ok = fsync(f.fd) == 0;
        ok = close(f.fd) == 0 && ok;
        f.fd = -1;
    }
    ok = ok && std::rename(f.temp.c_str(), f.target.c_str()) == 0;
    if (!ok)
        unlink(f.temp.c_str());
    return ok;
}

void newfile_discard(NewFile &f)
{
    if (f.fd >= 0)
        close(f.fd);
    f.fd = -1;
    unlink(f.temp.c_str());
}
