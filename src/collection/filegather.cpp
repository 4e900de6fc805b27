#include "collection/filegather.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <QFile>
#include <algorithm>

#include "core/textrules.h"

namespace collection {

QString FormatListEntry(const QString& folder, const QString& name, bool swap, bool showExt, bool showPath,
                        bool pathsOnly) {
  if (pathsOnly) return folder;
  QString shown = name;
  if (!showExt) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0) shown = name.left(dot);
  }
  if (!showPath) return shown;
  if (swap) return shown + u'|' + folder;
  return folder + shown;
}

QString FormatListEntry(const QString& folder, const QString& name, const DisplayOptions& opt) {
  const bool pathsOnly = opt.noFolders == nfPathsOnly;
  const bool showPath = opt.noFolders == nfFullPaths;
  // The names-only and paths-only forms have no swap; paths-only shows no extension either.
  const bool swap = showPath && opt.swap;
  const bool showExt = pathsOnly || !opt.hideExt;
  return FormatListEntry(folder, name, swap, showExt, showPath, pathsOnly);
}

static bool GlobMatch(const QString& name, qsizetype ni, const QString& mask, qsizetype mi) {
  // Iterative matcher with back-tracking to the last "*".
  qsizetype starM = -1, starN = 0;
  while (ni < name.size()) {
    if (mi < mask.size() &&
        (mask.at(mi) == u'?' || (mask.at(mi) != u'*' && mask.at(mi).toCaseFolded() == name.at(ni).toCaseFolded()))) {
      ++mi;
      ++ni;
    } else if (mi < mask.size() && mask.at(mi) == u'*') {
      starM = mi++;
      starN = ni;
    } else if (starM >= 0) {
      mi = starM + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (mi < mask.size() && mask.at(mi) == u'*') ++mi;
  return mi == mask.size();
}

bool MatchesMask(const QString& name, const QString& mask) {
  if (mask == u"*.*" || mask == u"*") return true;
  return GlobMatch(name, 0, mask, 0);
}

QStringList SplitTypes(const QString& text) {
  QStringList r;
  for (const QString& t : text.split(u',')) {
    const QString s = txt::Trim(t);
    if (!s.isEmpty()) r.append(s);
  }
  return r;
}

void BrowseLog::SetFoldersFound(qsizetype n) {
  for (QString& l : lines_)
    if (l.startsWith(u"Folders found:")) {
      l = QStringLiteral("Folders found: ") + QString::number(n);
      return;
    }
}

void BrowseLog::SetFilesFound(qsizetype n) {
  for (qsizetype i = lines_.size() - 1; i >= 0; --i) {
    const qsizetype p = lines_[i].lastIndexOf(u"Files found:");
    if (p < 0) continue;
    lines_[i] = txt::Trim(lines_[i].left(p + 12)) + u' ' + QString::number(n);
    return;
  }
}

namespace {

// A compiled mask: the common "*.ext" form is matched on the raw bytes of the
// name without decoding it; anything else goes through the wildcard matcher.
struct Mask {
  QString text;
  bool any = false;
  QByteArray asciiSuffix;  // lower case; set when the mask is "*" + plain ASCII text
};

Mask CompileMask(const QString& m) {
  Mask r;
  r.text = m;
  r.any = (m == u"*.*" || m == u"*");
  if (!r.any && m.startsWith(u'*') && m.size() > 1) {
    const QString rest = m.mid(1);
    bool plain = true;
    for (QChar c : rest)
      if (c == u'*' || c == u'?' || c.unicode() >= 128) plain = false;
    if (plain) r.asciiSuffix = txt::LowerAscii(rest).toLatin1();
  }
  return r;
}

inline char LowerByte(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool MaskMatches(const Mask& m, const char* raw, size_t len, const QString& decoded) {
  if (m.any) return true;
  if (!m.asciiSuffix.isEmpty()) {
    const size_t sl = size_t(m.asciiSuffix.size());
    if (len < sl) return false;
    const char* tail = raw + len - sl;
    for (size_t i = 0; i < sl; ++i)
      if (LowerByte(tail[i]) != m.asciiSuffix[qsizetype(i)]) return false;
    return true;
  }
  return GlobMatch(decoded, 0, m.text, 0);
}

// Opens a folder for reading. Paths longer than the system's limit are
// opened one component at a time, so very deep trees are still walked.
DIR* OpenFolder(const QByteArray& path) {
  if (path.size() < PATH_MAX - 1) return opendir(path.constData());
  int fd = open(path.startsWith('/') ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (const QByteArray& part : path.split('/')) {
    if (fd < 0) return nullptr;
    if (part.isEmpty()) continue;
    const int next = openat(fd, part.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(fd);
    fd = next;
  }
  if (fd < 0) return nullptr;
  DIR* d = fdopendir(fd);
  if (!d) close(fd);
  return d;
}

struct FolderFiles {
  bool read = false;
  QStringList names;     // files matching at least one mask, in listing order
  QList<quint64> which;  // bit t set when names[k] matches mask t
};

class Walker {
 public:
  Walker(const QStringList& types) {
    for (const QString& t : types) masks_.append(CompileMask(t));
    needsDecoded_ =
        std::any_of(masks_.begin(), masks_.end(), [](const Mask& m) { return !m.any && m.asciiSuffix.isEmpty(); });
  }

  QStringList folders;
  QList<FolderFiles> files;

  void AddFolder(const QString& path) {
    folders.append(path);
    files.append(FolderFiles{});
  }

  // Reads one folder once: its matching files, and (when subdirs is given)
  // the sub-folders to visit, in the folder's listing order.
  void Read(qsizetype idx, QStringList* subdirs) {
    FolderFiles& ff = files[idx];
    if (ff.read) return;
    ff.read = true;
    DIR* d = OpenFolder(QFile::encodeName(folders[idx]));
    if (!d) return;  // unreadable folders are passed over
    const int fd = dirfd(d);
    while (dirent* e = readdir(d)) {
      const char* nm = e->d_name;
      if (nm[0] == '.') continue;
      bool isDir = e->d_type == DT_DIR;
      if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
        struct stat st;
        if (fstatat(fd, nm, &st, 0) == 0) {
          isDir = S_ISDIR(st.st_mode);
          // A link to a folder is neither entered (it could loop) nor listed.
          if (isDir && e->d_type == DT_LNK) continue;
        }
      }
      if (isDir) {
        if (subdirs) subdirs->append(folders[idx] + QFile::decodeName(nm) + u'/');
        continue;
      }
      const size_t len = strlen(nm);
      QString decoded;
      if (needsDecoded_) decoded = QFile::decodeName(QByteArray::fromRawData(nm, qsizetype(len)));
      quint64 bits = 0;
      for (qsizetype t = 0; t < masks_.size(); ++t)
        if (MaskMatches(masks_[t], nm, len, decoded)) bits |= quint64(1) << std::min<qsizetype>(t, 63);
      if (!bits) continue;
      if (!needsDecoded_) decoded = QFile::decodeName(QByteArray::fromRawData(nm, qsizetype(len)));
      ff.names.append(decoded);
      ff.which.append(bits);
    }
    closedir(d);
  }

 private:
  QList<Mask> masks_;
  bool needsDecoded_ = false;
};

void WalkFolders(Walker& w, const QString& root, bool recursive, const bool& running,
                 const std::function<void(qsizetype)>& onCount) {
  w.AddFolder(root);
  if (!recursive) return;
  QStringList subdirs;
  for (qsizetype q = 0; q < w.folders.size() && running; ++q) {
    subdirs.clear();
    w.Read(q, &subdirs);
    bool counted = false;
    for (const QString& s : subdirs) {
      w.AddFolder(s);
      if (onCount && w.folders.size() % 10 == 0) {
        onCount(w.folders.size());
        counted = true;
      }
    }
    // Deep trees end in thousands of folders without sub-folders: yield
    // while reading those too, so that the window stays responsive.
    if (onCount && !counted && q % 10 == 9) onCount(w.folders.size());
  }
}

bool LessCaseIgnored(const QString& a, const QString& b) {
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : a < b;
}

}  // namespace

QStringList ListFolders(const QString& root, bool recursive, const bool& running) {
  Walker w({});
  WalkFolders(w, txt::IncludeTrailingSeparator(root), recursive, running, {});
  return w.folders;
}

BrowseResult RunBrowse(const BrowseRequest& req, const bool& running, const BrowseProgress& progress) {
  BrowseResult res;
  BrowseLog& log = res.log;
  const QString root = txt::IncludeTrailingSeparator(req.root);
  Walker w(req.types);
  QList<Mask> masks;
  for (const QString& t : req.types) masks.append(CompileMask(t));

  log.AddLine(QStringLiteral("Creating list of folders..."));
  log.AddLine(QStringLiteral("Folders found: 0"));
  WalkFolders(w, root, req.recursive, running, [&](qsizetype n) {
    log.SetFoldersFound(n);
    if (progress) progress(log);
  });
  log.SetFoldersFound(w.folders.size());
  if (progress) progress(log);

  const bool pathsOnly = req.display.noFolders == nfPathsOnly;
  log.AddLine(QStringLiteral("Creating list of files..."));
  for (qsizetype t = 0; t < req.types.size(); ++t) {
    log.AddLine(QStringLiteral("File Type: ") + req.types[t]);
    log.AddLine(QStringLiteral("Files found: 0"));
    qsizetype counter = 0;
    // Types past the 63rd share the last bit and are told apart by matching again.
    const quint64 bit = quint64(1) << std::min<qsizetype>(t, 63);
    const Mask* recheck = t >= 63 ? &masks[t] : nullptr;
    // A file is listed once, under the first type it matches ("*.jpg,*.JPG" match the same files).
    const quint64 earlier = bit - 1;
    auto matchedBefore = [&](const FolderFiles& ff, qsizetype k) {
      if (ff.which[k] & earlier) return true;
      for (qsizetype e = 63; e < t; ++e)
        if (MatchesMask(ff.names[k], masks[e].text)) return true;
      return false;
    };
    for (qsizetype f = 0; f < w.folders.size() && running; ++f) {
      w.Read(f, nullptr);
      const FolderFiles& ff = w.files[f];
      for (qsizetype k = 0; k < ff.names.size(); ++k) {
        if (!(ff.which[k] & bit)) continue;
        if (recheck && !MatchesMask(ff.names[k], recheck->text)) continue;
        if (matchedBefore(ff, k)) continue;
        ++counter;
        if (progress && counter % 10 == 0) {
          log.SetFilesFound(counter);
          progress(log);
        }
        res.entries.append(FormatListEntry(w.folders[f], ff.names[k], req.display));
      }
      if (progress) {
        log.SetFilesFound(counter);
        progress(log);
      }
    }
    log.SetFilesFound(counter);
  }
  res.cancelled = !running;
  if (pathsOnly) {
    std::sort(res.entries.begin(), res.entries.end(), LessCaseIgnored);
    res.entries.erase(std::unique(res.entries.begin(), res.entries.end()), res.entries.end());
  }
  return res;
}

}  // namespace collection
