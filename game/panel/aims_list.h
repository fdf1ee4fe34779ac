#pragma once
// The aims journal: the saved state of each aim and the rows of the journal.

#include <string>
#include <vector>

class cAimsList
{
public:
    // An aim never added (state 0, or no record yet) becomes active and gets a row with the text.
    void AddAim(const std::string& name, const std::u16string& text);
    // Unless it is complete already, the aim becomes complete.
    void CompleteAim(const std::string& name);

    // The journal's rows and scroll buttons are not drawn yet; the panel calls these each time it shows and runs.
    void Refresh() {}
    void UpdateButtons() {}
    void Update(float /*dt*/) {}

    // The texts of the journal's rows, in the order added.
    std::vector<std::u16string> rows;
};
