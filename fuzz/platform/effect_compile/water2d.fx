// Water: the picture in g_Texture0 looked up through the bump offsets of one cell of the atlas in g_Texture1.
// g_BumpMatrix scales the texture coordinates down to a cell and moves them to the current one.
float4x4 g_mWorldViewProj : WORLDVIEWPROJECTION;
float4 g_cColor = {1, 1, 1, 1};
float4x4 g_BumpMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
texture g_Texture0;
texture g_Texture1;
sampler2D sPicture = sampler_state { Texture = <g_Texture0>; MinFilter = Linear; MagFilter = Linear; AddressU = Clamp; AddressV = Clamp; };
sampler2D sBump = sampler_state { Texture = <g_Texture1>; MinFilter = Point; MagFilter = Point; AddressU = Clamp; AddressV = Clamp; };

struct VS_OUT
{
    float4 pos : POSITION;
    float2 uv : TEXCOORD0;
    float2 cellUv : TEXCOORD1;
};

VS_OUT VS(float3 pos : POSITION, float2 uv : TEXCOORD0)
{
    VS_OUT o;
    o.pos = mul(float4(pos, 1), g_mWorldViewProj);
    o.uv = uv;
    o.cellUv = mul(float4(uv, 1, 0), g_BumpMatrix).xy;
    return o;
}

float4 PS(float2 uv : TEXCOORD0, float2 cellUv : TEXCOORD1) : COLOR0
{
    float2 bump = tex2D(sBump, cellUv).rg * 2.0 - 1.0;
    return tex2D(sPicture, uv + bump * 0.03) * g_cColor;
}

technique Water
{
    pass P0
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PS();
        CullMode = None;
    }
}
