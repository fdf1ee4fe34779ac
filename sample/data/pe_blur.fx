// A two-pass blur: the first pass spreads across at half size, the second spreads up and down back at full
// size. Texel steps are those of the 1024 x 768 screen.
float4x4 g_mWorldViewProj : WORLDVIEWPROJECTION;
float4 g_cColor = {1, 1, 1, 1};
texture g_Texture0;
sampler2D s0 = sampler_state
{
    Texture = <g_Texture0>;
    MinFilter = Linear;
    MagFilter = Linear;
    AddressU = Clamp;
    AddressV = Clamp;
};

struct VS_OUT
{
    float4 pos : POSITION;
    float2 uv : TEXCOORD0;
};

VS_OUT VS(float3 pos : POSITION, float2 uv : TEXCOORD0)
{
    VS_OUT o;
    o.pos = mul(float4(pos, 1), g_mWorldViewProj);
    o.uv = uv;
    return o;
}

static const float2 kTexel = float2(0.0009765625, 0.0013020833);

float4 Spread(float2 uv, float2 step)
{
    float4 sum = tex2D(s0, uv) * 0.2;
    sum += (tex2D(s0, uv + step) + tex2D(s0, uv - step)) * 0.2;
    sum += (tex2D(s0, uv + 2.0 * step) + tex2D(s0, uv - 2.0 * step)) * 0.2;
    return sum;
}

float4 PSAcross(float2 uv : TEXCOORD0) : COLOR0
{
    return Spread(uv, float2(kTexel.x * 2.0, 0.0));
}

float4 PSUpDown(float2 uv : TEXCOORD0) : COLOR0
{
    return Spread(uv, float2(0.0, kTexel.y * 2.0));
}

technique Blur
{
    pass Across < float fScaleX = 0.5; float fScaleY = 0.5; >
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PSAcross();
        ZEnable = false;
        CullMode = None;
    }
    pass UpDown < float fScaleX = 2.0; float fScaleY = 2.0; >
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PSUpDown();
        ZEnable = false;
        CullMode = None;
    }
}
