#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/TypeInfo.h"

namespace gx {

class GxArray;
class GxDictionary;

// Turns the short resource names used across the engine and the game into full paths, by searching the
// search paths and, within each, the resolution folders in order; remembers every answer; reads whole
// files and property lists. One process-wide instance of the platform's subclass.
//
// The readers may be called from loader threads; the search paths and the lookup dictionary are only
// changed on the main thread while no loader runs.
class GxFileUtils : public TypeInfo {
public:
    static GxFileUtils* sharedFileUtils();
    static void purgeFileUtils();

    uint32_t getClassTypeInfo() override;
    ~GxFileUtils() override;

    virtual void purgeCachedEntries();

    // The whole file in a new buffer the caller frees with delete[], and its length in size; null and
    // size 0 when the name resolves to nothing readable.
    virtual unsigned char* getFileData(const char* fileName, const char* mode, unsigned long* size);
    // As getFileData with a zero byte after the content; size leaves it out.
    virtual unsigned char* getFileText(const char* fileName, unsigned long* size);
    // The uncompressed bytes of the entry named exactly fileName (case counts) in the ZIP archive at
    // zipFilePath, in a new buffer the caller frees with delete[]; null and size 0 on any failure.
    virtual unsigned char* getFileDataFromZip(const char* zipFilePath, const char* fileName,
                                              unsigned long* size);

    // The full path of the first match, or the name itself when nothing matches (not remembered).
    virtual std::string fullPathForFilename(const std::string& fileName);
    // Reads a lookup dictionary ("metadata" with "version" 1, and "filenames") and installs it.
    virtual void loadFilenameLookupDictionaryFromFile(const std::string& fileName);
    // Names looked up in the dictionary are replaced by their string values before searching.
    virtual void setFilenameLookupDictionary(GxDictionary* dictionary);
    // The relative file's folder (up to its last "/") followed by the replaced name.
    virtual std::string fullPathFromRelativeFile(const std::string& fileName,
                                                 const std::string& relativeFile);

    virtual void setSearchResolutionsOrder(const std::vector<std::string>& orders);
    // Appended as given: no "/" added, remembered answers kept.
    virtual void addSearchResolutionsOrder(const std::string& order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder();

    // Relative paths are taken under the default resource root, which is always searched, last unless
    // listed.
    virtual void setSearchPaths(const std::vector<std::string>& paths);
    // Appended last; names resolved before keep their answers until purgeCachedEntries.
    virtual void addSearchPath(const std::string& path);
    virtual void removeSearchPath(const std::string& path);
    virtual const std::vector<std::string>& getSearchPaths();

    // Ends in "/".
    virtual std::string getWritablePath() = 0;
    virtual bool isFileExist(const std::string& path) = 0;
    virtual bool isAbsolutePath(const std::string& path);
    // Entries other than "." and ".."; 0 when the folder cannot be opened.
    virtual int getFileCountInDirectory(const std::string& path) = 0;

    virtual void setPopupNotify(bool notify);
    virtual bool isPopupNotify();

    // Property lists. The dictionary reader answers null unless the file holds a dictionary; the array
    // reader always answers an array (empty unless the file holds one). The caller owns the reference;
    // nothing is autoreleased, so loader threads may call them. Strings, numbers (as decimal text) and
    // booleans (as "1" and "0") become GxStrings; data and dates are left out.
    virtual GxDictionary* createGxDictionaryWithContentsOfFile(const std::string& fileName);
    // Writes the strings, dictionaries and arrays of the tree; true only when the file was replaced.
    virtual bool writeToFile(GxDictionary* dictionary, const std::string& fullPath);
    virtual GxArray* createGxArrayWithContentsOfFile(const std::string& fileName);

    // For names read from data (archive entries, property lists) that are about to become paths to
    // write: true only for a non-empty relative name with no "." or ".." component and no empty one, so
    // the path stays inside the folder it is put under.
    static bool isSafeRelativeName(const std::string& name);

protected:
    GxFileUtils() = default;

    virtual bool init();
    virtual std::string getNewFilename(const std::string& fileName);
    virtual std::string getPathForFilename(const std::string& fileName,
                                           const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                           const std::string& fileName);

    GxDictionary* m_filenameLookupDict = nullptr;
    std::vector<std::string> m_searchResolutionsOrderArray;
    std::vector<std::string> m_searchPathArray;
    std::string m_defaultResRootPath;
    std::map<std::string, std::string> m_fullPathCache;
    std::mutex m_fullPathCacheMutex;

private:
    std::string normalisedSearchPath(const std::string& path);
    unsigned char* readWholeFile(const char* fileName, const char* mode, unsigned long* size, bool terminate);

    static std::atomic<bool> s_popupNotify;
};

}  // namespace gx
