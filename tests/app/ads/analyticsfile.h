#pragma once
// The events of the analytics file of a documents folder, one per line, in
// the order they were written; none when there is no file.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zendra::testing {

inline std::vector<nlohmann::json> readAnalyticsFile(const std::filesystem::path& documents) {
  std::vector<nlohmann::json> events;
  std::ifstream in(documents / "analytics.jsonl");
  std::string line;
  while (std::getline(in, line)) events.push_back(nlohmann::json::parse(line));
  return events;
}

}  // namespace zendra::testing
