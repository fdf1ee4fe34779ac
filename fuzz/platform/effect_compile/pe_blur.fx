// A two-pass blur over the whole screen: the first pass spreads the picture across, the second spreads it up
// and down and lays that over the first at half strength. Both passes read the same source.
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

// One texel of the picture, for a 1024 x 768 back buffer unless set otherwise.
float2 g_vTexel = {0.0009765625, 0.0013020833};

float4 Spread(float2 uv, float2 step)
{
    float4 sum = tex2D(s0, uv) * 0.2;
    sum += (tex2D(s0, uv + step) + tex2D(s0, uv - step)) * 0.2;
    sum += (tex2D(s0, uv + 2.0 * step) + tex2D(s0, uv - 2.0 * step)) * 0.2;
    return sum;
}

float4 PSAcross(float2 uv : TEXCOORD0) : COLOR0
{
    return Spread(uv, float2(g_vTexel.x * 2.0, 0.0));
}

float4 PSUpDown(float2 uv : TEXCOORD0) : COLOR0
{
    return float4(Spread(uv, float2(0.0, g_vTexel.y * 2.0)).rgb, 0.5);
}

technique Blur
{
    pass Across < float fScaleX = 1.0; float fScaleY = 1.0; >
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PSAcross();
        ZEnable = false;
        CullMode = None;
    }
    pass UpDown < float fScaleX = 1.0; float fScaleY = 1.0; >
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PSUpDown();
        ZEnable = false;
        CullMode = None;
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
    }
}
