#vertex___
#version 330
// High-quality variant: monotone cubic interpolation between columns.
// Curves, fills, masking shading, cursor cross and DC bars in one full-window pass.
// No apostrophes anywhere in this text: the section splitter treats them as quotes.
in vec2 aPosition;
out vec2 FragPos;

void main()
{
    gl_Position = vec4 (aPosition.x, -aPosition.y, 0.0, 1.0);
    FragPos = aPosition * 0.5 + 0.5;
}
#fragment___
#version 330
uniform sampler2D materialTex;
uniform vec4 dataTexResolution;
uniform vec2 resolution;
uniform vec3 dividePos;
uniform vec4 maskH;
uniform vec4 maskV;
uniform vec4 lineAlpha;
uniform vec4 mousePosAndAlpha;
uniform vec4 backgroundColour;
uniform vec4 lineCol0;
uniform vec4 lineCol1;
uniform vec4 lineCol2;
uniform vec4 lineCol3;
uniform vec4 lineThickness;
uniform vec4 lineStyle;
uniform vec4 dcLevel;
uniform vec4 plotMinY;
uniform vec4 plotMinX;
uniform vec4 plotMaxX;
uniform vec2 auditoryMasking;
uniform float time;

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

int columnCount()
{
    return max (1, int (dataTexResolution.x + 0.5));
}

// Normalised height (0 top, 1 bottom) of texture column c of layer row.
float getValue (int c, int row)
{
    ivec2 size = textureSize (materialTex, 0);
    int used = min (columnCount(), size.x);
    c = clamp (c, 0, used - 1);
    vec4 t = texelFetch (materialTex, ivec2 (c, size.y - 1 - row), 0);
    vec3 b = floor (t.rgb * 255.0 + 0.5);
    float y = (b.r * 65536.0 + b.g * 256.0 + b.b) / 512.0 - 200.0;
    return y / resolution.y;
}

// Monotone cubic through four values, evaluated at fraction t between the middle two. The
// tangents are the averaged secants (the last secant repeated past the end, 0 where the
// secants change sign); every interval then limits its pair (Fritsch-Carlson), in order, so an
// outer interval may still flatten a middle tangent.
float monotone_cubic (float y0, float y1, float y2, float y3, float t)
{
    float d[4] = float[4] (y1 - y0, y2 - y1, y3 - y2, y3 - y2);
    float m[4];
    m[0] = d[0];
    for (int i = 1; i < 4; ++i)
        m[i] = d[i - 1] * d[i] < 0.0 ? 0.0 : (d[i - 1] + d[i]) * 0.5;
    for (int k = 0; k < 3; ++k)
    {
        if (d[k] == 0.0)
        {
            m[k] = 0.0;
            m[k + 1] = 0.0;
        }
        else
        {
            float a = m[k] / d[k];
            float b = m[k + 1] / d[k];
            float r = a * a + b * b;
            if (r > 9.0)
            {
                float s = 3.0 / sqrt (r);
                m[k] = s * a * d[k];
                m[k + 1] = s * b * d[k];
            }
        }
    }
    float m1 = m[1];
    float m2 = m[2];
    float t2 = t * t;
    float t3 = t2 * t;
    return (2.0 * t3 - 3.0 * t2 + 1.0) * y1 + (t3 - 2.0 * t2 + t) * m1
         + (-2.0 * t3 + 3.0 * t2) * y2 + (t3 - t2) * m2;
}

float f (float x, int row)
{
    float xc = x * float (columnCount());
    float lo = floor (xc);
    float hi = ceil (xc);
    if (lo == hi)
        return getValue (int (lo), row);
    int k = int (lo);
    return monotone_cubic (getValue (k - 1, row), getValue (k, row), getValue (k + 1, row), getValue (k + 2, row), xc - lo);
}

float segmentDistanceSq (vec2 p, vec2 a, vec2 b)
{
    vec2 ab = b - a;
    float len = dot (ab, ab);
    float t = len > 0.0 ? clamp (dot (p - a, ab) / len, 0.0, 1.0) : 0.0;
    vec2 d = p - (a + ab * t);
    return dot (d, d);
}

// Squared distance from q to the cubic segment between columns k and k + 1, as four straight segments.
float segmentDistanceSq (vec2 q, float k, float cols, float ar, float ym, float y0, float y1, float y2)
{
    vec2 previous = vec2 (k / cols / ar, y0);
    float best = 1.0e20;
    for (int s = 1; s <= 4; ++s)
    {
        float t = float (s) * 0.25;
        vec2 next = vec2 ((k + t) / cols / ar, s == 4 ? y1 : monotone_cubic (ym, y0, y1, y2, t));
        best = min (best, segmentDistanceSq (q, previous, next));
        previous = next;
    }
    return best;
}

float drawLine (vec2 p, int row, float thickness)
{
    if (lineAlpha[row] == 0.0)
        return 0.0;

    float zoom = 1.0 + 3.0 * mousePosAndAlpha.w;
    float ar = resolution.y / resolution.x / zoom;
    float u = thickness / resolution.y * 1.5;
    float cols = float (columnCount());

    float left = floor (p.x * cols);
    float right = ceil (p.x * cols);
    if (left == right)
        right = left + 1.0;

    int l = int (left);
    int r = int (right);
    float ym2 = getValue (l - 2, row);
    float y0 = getValue (l - 1, row);
    float y1 = getValue (l, row);
    float y2 = getValue (r, row);
    float y3 = getValue (r + 1, row);
    float y4 = getValue (r + 2, row);

    float dist;
    if (p.y > max (max (y0, y1), max (y2, y3)) + 10.0 * u || p.y < min (min (y0, y1), min (y2, y3)) - 10.0 * u)
    {
        dist = 10.0 * u;
    }
    else
    {
        vec2 q = vec2 (p.x / ar, p.y);
        float d = segmentDistanceSq (q, left, cols, ar, y0, y1, y2, y3);
        d = min (d, segmentDistanceSq (q, left - 1.0, cols, ar, ym2, y0, y1, y2));
        d = min (d, segmentDistanceSq (q, right, cols, ar, y1, y2, y3, y4));
        dist = sqrt (d);
    }
    return 1.0 - ramp (0.0, u, dist);
}

vec3 spectral_valcour (float w)
{
    float t = clamp ((w - 400.0) / 300.0, 0.0, 1.0);
    vec3 c = vec3 (3.54541723, 2.86670055, 2.29421995);
    vec3 x0 = vec3 (0.69548916, 0.49416934, 0.28269708);
    vec3 y0 = vec3 (0.02320775, 0.15936245, 0.53520021);
    vec3 v = c * (vec3 (t) - x0);
    return clamp (vec3 (1.0) - v * v - y0, 0.0, 1.0);
}

bool isCode (vec4 colour, vec3 code)
{
    return colour.a < 0.5 / 255.0 && all (lessThan (abs (colour.rgb - code), vec3 (0.002)));
}

vec4 getColour (vec4 colour, vec2 nPos)
{
    float x = 1.0 - nPos.x;
    if (isCode (colour, vec3 (1.0, 1.0, 1.0)))
        return vec4 (spectral_valcour (x * 240.0 + 440.0) * 0.94 + 0.06, 1.0);
    if (isCode (colour, vec3 (1.0, 0.0, 0.0)))
        return vec4 (spectral_valcour (x * 100.0 + 570.0) * 0.94 + 0.06, 1.0);
    if (isCode (colour, vec3 (0.0, 0.0, 1.0)))
        return vec4 (spectral_valcour (x * 120.0 + 440.0) * 0.8 + 0.2, 1.0);
    return colour;
}

vec4 lineColour (int i)
{
    if (i == 0) return lineCol0;
    if (i == 1) return lineCol1;
    if (i == 2) return lineCol2;
    return lineCol3;
}

float hash (vec2 q)
{
    q = 50.0 * fract (q * 0.3183099 + vec2 (0.71, 0.113));
    return abs (fract (q.x * q.y * (q.x + q.y)));
}

float noised (vec2 q)
{
    vec2 i = floor (q);
    vec2 fr = fract (q);
    vec2 u = fr * fr * (3.0 - 2.0 * fr);
    float a = hash (i);
    float b = hash (i + vec2 (1.0, 0.0));
    float c = hash (i + vec2 (0.0, 1.0));
    float d = hash (i + vec2 (1.0, 1.0));
    return mix (mix (a, b, u.x), mix (c, d, u.x), u.y);
}

float random (vec2 p)
{
    return fract (sin (dot (p, vec2 (12.9898, 78.233))) * 43758.5453);
}

vec4 drawPlot (int index, vec2 nPos, vec2 pixelPos, vec4 under, vec4 colour, float smoke)
{
    float val = f (nPos.x, index);
    float style = lineStyle[index];
    float useXRay = max (0.0, style);
    float useFill = abs (style);
    float belowCurve = nPos.y >= val ? 1.0 : 0.0;
    float inCurve = drawLine (nPos, index, lineThickness[index]);

    float g = 0.12 / max ((0.05 + nPos.y - val) * 2.0, 0.01);
    g = 0.18 + g * g;
    g = mix (g, 0.9 * belowCurve, 1.0 - useXRay);

    float alpha = max (belowCurve * lineAlpha[index] * 0.55 * g * useFill, inCurve * lineAlpha[index]);

    if (auditoryMasking.x > 0.5)
    {
        float m = f (nPos.x, index + 4);
        m = (1.0 - ramp (0.0, 1.0, m * (0.4 + 0.6 * smoke))) * 0.9 + 0.1;
        if (auditoryMasking.y > 0.5)
            m = 1.1 - m;
        return mix (under, colour, alpha * m);
    }
    return mix (under, colour, alpha);
}

void main()
{
    float z = 3.0 * mousePosAndAlpha.w;
    float c = mousePosAndAlpha.x / resolution.x;
    vec2 nPos = vec2 ((FragPos.x + c * z) / (1.0 + z), FragPos.y);
    vec2 pixelPos = nPos * resolution;

    float v = ramp (maskH.x, maskH.z, pixelPos.x) * (1.0 - ramp (maskH.w, maskH.y, pixelPos.x))
            * ramp (maskV.x, maskV.z, pixelPos.y) * (1.0 - ramp (maskV.w, maskV.y, pixelPos.y));
    v = 0.1 + 0.9 * v;

    vec4 result = vec4 (backgroundColour.rgb, 0.0);

    float smoke = 1.0;
    if (auditoryMasking.x > 0.5)
    {
        float scroll = 5.0 * time;
        vec2 px = pixelPos;
        smoke = (noised (vec2 (px.x / 2.2 + cos (0.2 * time), px.y / 2.2 + 0.28 * scroll))
               + noised (vec2 (px.x / 4.5 + sin (0.2 * time), px.y / 4.5 + 0.49 * scroll))
               + noised (vec2 (px.x / 8.0 + sin (0.8 * time), px.y / 8.0 + 0.52 * scroll))) / 2.0;
    }

    for (int i = 3; i >= 0; --i)
    {
        if (lineAlpha[i] > 0.0 && pixelPos.y > plotMinY[i] && plotMinX[i] < pixelPos.x && pixelPos.x < plotMaxX[i])
            result = drawPlot (i, nPos, pixelPos, result, getColour (lineColour (i), nPos), smoke);
    }

    float t0 = lineThickness.x;

    if (mousePosAndAlpha.z > 0.0)
    {
        float mx = mousePosAndAlpha.x;
        float my = mousePosAndAlpha.y;
        float Z = mousePosAndAlpha.z;
        float fx = floor (FragPos.x * resolution.x);
        float fy = floor (FragPos.y * resolution.y);
        float F = 200.0 - 200.0 * Z;
        float nearMouse = 0.4 + 0.6 * ramp (5.0 * t0 + F, 30.0 * t0 + F, distance (vec2 (fx, fy), vec2 (mx, my)));

        float vertical = fx == floor (mx) ? 1.0 : 0.0;
        if (fy < my)
            vertical *= 1.0 - ramp (0.5, resolution.y, my - fy);
        float horizontal = fy == floor (my) ? 1.0 : 0.0;
        if (fx > mx)
            horizontal *= 1.0 - ramp (0.5, resolution.x / 4.0, fx - mx);
        float crossLines = max (vertical, horizontal) * nearMouse * Z;

        vec2 mouseN = vec2 ((mx / resolution.x + c * z) / (1.0 + z), 0.0);
        for (int i = 3; i >= 0; --i)
        {
            float h = f (mouseN.x, i);
            float onRow = floor (fy) == floor (h * resolution.y) ? 1.0 : 0.0;
            float dotted = fract (fx / 4.0) >= 0.5 ? 1.0 : 0.0;
            float m = f (mouseN.x, i + 4);
            if (auditoryMasking.y > 0.5)
                m = 1.0 - m;
            float mark = onRow * dotted * (fx <= mx ? 1.0 : 0.0) * ((1.0 - m) * 0.5 + 0.5) * lineAlpha[i] * Z;
            vec4 colour = getColour (lineColour (i), mouseN);
            result.rgb = mix (result.rgb, colour.rgb, mark);
            result.a = max (0.8 * mark, result.a);
        }
        result.rgb = mix (result.rgb, vec3 (0.96, 0.97, 0.99), crossLines);
        result.a = max (0.8 * crossLines, result.a);
    }

    result.a *= v;

    if (pixelPos.x < 7.0 * t0)
    {
        for (int i = 3; i >= 0; --i)
        {
            float bar = pixelPos.y > dcLevel[i] - 1.0 ? 0.3 : 0.0;
            float marker = 1.0 - ramp (0.0, 3.0 * lineThickness[i], abs (pixelPos.y - dcLevel[i]));
            float strength = max (bar, marker) * lineAlpha[i]
                           * (0.3 + 0.7 * ramp (-20.0 * t0, 20.0 * t0, dividePos.z - pixelPos.y));
            vec4 colour = getColour (lineColour (i), vec2 (0.0, 0.0));
            result.rgb = mix (result.rgb, colour.rgb, strength);
            result.a = max (strength, result.a);
        }
    }

    float d = mix (-0.5 / 255.0, 0.5 / 255.0, random (pixelPos));
    fragColour = vec4 (pow (max (result.rgb + d, vec3 (0.0)), vec3 (1.0 / 2.2)), result.a);
}
