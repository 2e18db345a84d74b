/*
 * Defines the out-of-line destructor; it adds no cleanup of its own.
 */
#include "display/ScalableComponent.h"

ScalableComponent::~ScalableComponent() = default;
