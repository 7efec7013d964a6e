#pragma once
#include <stdexcept>
#include <string>

// Broken scene content: the file and the field that are wrong, and why. The program stops
// with this message instead of building a scene that the rules cannot run.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string field, const std::string& problem)
      : std::runtime_error(file + ": " + (field.empty() ? std::string("(file)") : field) + ": " +
                           problem),
        file_(std::move(file)),
        field_(std::move(field)) {}

  const std::string& File() const { return file_; }
  const std::string& Field() const { return field_; }

 private:
  std::string file_;
  std::string field_;
};
