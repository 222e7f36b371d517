/*
 * Loading a report-function library from its file, as the report engine
 * does: no link-time dependency, only the nine entry points and the tables
 * they hand over.  A file that does not answer them is refused with the
 * reason.
 */
#ifndef UFHOST_LOADER_H
#define UFHOST_LOADER_H

#include <memory>
#include <string>
#include <vector>

#include "uf_engine.h"

namespace ufhost {

enum class Type { Number, String, Boolean };
const char *type_name(Type t);

/* One row of the function tables, its definition string taken apart. */
struct Row {
    std::string definition, templ, example;  // as the library holds them (Windows-1252)
    UFReportFunction function = nullptr;
    bool understood = false;  // the definition string parsed
    Type result = Type::Number;
    std::string name;
    std::vector<Type> parameters;
};

/* Takes "Number CRWArredonda       ( Number, Number )" apart. */
bool parse_definition(const std::string &definition, Row &row);

class Library {
public:
    /* Loads the file; null and a reason when it is not a report-function
       library.  UFInitialize has run on success. */
    static std::unique_ptr<Library> open(const std::string &path, std::string &error);
    ~Library();
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    const std::string &path() const { return path_; }
    /* The file name without directory, "lib" prefix and extension. */
    const std::string &name() const { return name_; }
    const std::vector<Row> &rows() const { return rows_; }
    const Row *row(const std::string &function) const;
    void *symbol(const char *name) const;

    void start_job(uint32_t job) const;
    void end_job(uint32_t job) const;

private:
    Library() = default;
    bool read_tables(std::string &error);

    std::string path_, name_;
    void *handle_ = nullptr;
    bool initialized_ = false;
    std::vector<Row> rows_;
};

/* "build/libsumlib.so" -> "sumlib" */
std::string library_name(const std::string &path);

}  // namespace ufhost

#endif
