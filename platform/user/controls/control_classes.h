#pragma once

// Registration of each standard control class; RegisterStandardControls calls them all.
void RegisterStaticControl();
void RegisterButtonControl();
void RegisterEditControl();
void RegisterToolbarControl();
