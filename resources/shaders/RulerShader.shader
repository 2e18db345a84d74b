#vertex___
#version 330
// Grid lines: positions in plot pixels, zoomed around the mouse, faded at the mask edges.
// No apostrophes anywhere in this text: the section splitter treats them as quotes.
in vec2 aPosition;
uniform vec2 resolution;
uniform vec2 position;
uniform vec4 mousePosAndAlpha;
out vec2 FragPos;

vec2 snapToPixel (vec2 p)
{
    return floor (p * resolution + 0.5) / resolution;
}

void main()
{
    float z = 3.0 * mousePosAndAlpha.w;
    float c = mousePosAndAlpha.x / resolution.x;
    vec2 p = aPosition;
    p.x = p.x * (1.0 + z) - c * resolution.x * z;
    p = snapToPixel (p);
    gl_Position = vec4 (((p.x + position.x) / resolution.x) * 2.0 - 1.0,
                        -(((p.y + position.y + 1.0) / resolution.y) * 2.0 - 1.0),
                        0.0, 1.0);
    FragPos = p;
}
#fragment___
#version 330
uniform vec2 resolution;
uniform vec4 lineColour;
uniform bool darkenScreenCenter;
uniform vec4 maskH;
uniform vec4 maskV;
in vec2 FragPos;
out vec4 fragColour;

// smoothstep with its edge cases spelt out: equal edges give a step at the edge, reversed edges
// a falling ramp. GLSL leaves both undefined.
float ramp (float a, float b, float x)
{
    if (a == b)
        return x < a ? 0.0 : 1.0;
    float t = clamp ((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

void main()
{
    float y = FragPos.y;
    float x = FragPos.x;
    float darken = darkenScreenCenter ? 1.0 : 0.0;
    float brightness = 1.0 - ramp (0.0, 0.6 * resolution.y, y) * (1.0 - ramp (0.4 * resolution.y, resolution.y, y)) * darken;
    vec4 colour = vec4 (lineColour.rgb * brightness, lineColour.a);
    colour.a *= ramp (maskH.x, maskH.z, x) * (1.0 - ramp (maskH.w, maskH.y, x));
    colour.a *= ramp (maskV.x, maskV.z, y) * (1.0 - ramp (maskV.w, maskV.y, y));
    fragColour = colour;
}
