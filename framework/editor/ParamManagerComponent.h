#pragma once

class Parameter;

// Mixin that binds a control to one parameter. The editor base reads the index to tell the
// host which parameter a control edits.
class ParamManagerComponent
{
public:
    virtual ~ParamManagerComponent() = default;

    // Binds the control, or refreshes it after the parameter's range or default changed.
    virtual void updateFromParameter (Parameter* parameter, int index) = 0;

    Parameter* getParameter() const noexcept { return parameter; }
    int getParameterIndex() const noexcept { return parameterIndex; }

protected:
    Parameter* parameter = nullptr; // not owned
    int parameterIndex = -1;
};
