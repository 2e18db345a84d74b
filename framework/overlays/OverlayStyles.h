#pragma once

#include "framework/lookandfeel/LookAndFeelOverlay.h"
#include "framework/lookandfeel/LookAndFeelOverlayVariants.h"

// The look-and-feel types the overlays own, named in one place.
namespace hvnoverlay
{

using OverlayStyle = LookAndFeelOverlay;
using OverlayButtonStyle = LookAndFeelOverlayButton;
using BigLabelStyle = LookAndFeelBigLabel;
using OverlaySymbolStyle = LookAndFeelOverlaySymbol;

} // namespace hvnoverlay
