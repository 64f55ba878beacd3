// Tab-separated, '#' comments; the column meanings are described at the top of the table.
#include "tools/scenesheet/SceneTable.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tools::scenesheet {

// Reads the table line by line and keeps the rows of one theme, in file order. Position and size
// stay as text, while anchor, z and the shown flag are converted here. A theme without rows gives
// an empty vector.
std::vector<SceneRow> readSceneRows(const std::string& path, int theme) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<SceneRow> rows;
    std::string line;
    // Counts skipped lines too, so the number in an error matches the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            f.push_back(field);
        const std::string where = path + ":" + std::to_string(number);
        if (f.size() != 9) throw std::runtime_error(where + ": expected 9 columns");
        // The column count is checked for every theme's rows, but anchor and shown only for the
        // theme asked for.
        if (std::stoi(f[0]) != theme) continue;
        SceneRow row;
        row.picture = f[1], row.x = f[2], row.y = f[3], row.size = f[4];
        if (std::sscanf(f[5].c_str(), "%lf,%lf", &row.anchorX, &row.anchorY) != 2)
            throw std::runtime_error(where + ": bad anchor '" + f[5] + "'");
        row.z = std::stoi(f[6]);
        row.parent = f[7];
        if (f[8] != "yes" && f[8] != "hidden")
            throw std::runtime_error(where + ": shown must be yes or hidden");
        row.shown = f[8] == "yes";
        rows.push_back(row);
    }
    return rows;
}

}  // namespace tools::scenesheet
