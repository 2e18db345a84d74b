#pragma once

#include <cstdint>

class PlotConfigPanelRow;

// What the display's legend and plot rows need of the editor that hosts them. The product editor
// implements it; the display never sees the editor's own class.
class DisplayEditorInterface
{
public:
    virtual ~DisplayEditorInterface() = default;

    // The legend's wanted top-left corner in plot coordinates, on every drag step. The editor
    // stores it and places the legend (PlotLegendPanel::updateLayout).
    virtual void setLegendPosition (int x, int y) = 0;

    // The editor's legend row for plot n (0-3), or nullptr.
    virtual PlotConfigPanelRow* getLegendRow (int plot) = 0;

    // A parameter value in its normalised form, read from the editor's parameter list (an index
    // outside the list reads an inert default parameter).
    virtual float parameterValueToNormalised (int32_t index, double value) = 0;

    // Sets a parameter as the editor's controls do: undo entry, dispatch, host notification.
    virtual void setParameterFromEditor (int32_t index, float normalisedValue) = 0;
};
